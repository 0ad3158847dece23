#include "signaux.h"

#include <csignal>

namespace obitrans {

namespace {

volatile std::sig_atomic_t g_signalArret = 0;

extern "C" void NoteArret(int signal) { g_signalArret = signal; }

}  // namespace

#ifdef _WIN32

void InstalleSignaux() {
  std::signal(SIGINT, NoteArret);
  std::signal(SIGTERM, NoteArret);
}

#else

void InstalleSignaux() {
  struct sigaction action = {};
  action.sa_handler = NoteArret;
  action.sa_flags = SA_RESTART;  // a write under way finishes
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);  // the terminal closed, the connection lost
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

#endif

int SignalArret() { return g_signalArret; }

}  // namespace obitrans
