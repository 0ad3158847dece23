#include "signaux.h"

#include <atomic>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace obitrans {

namespace {

// Written by a handler (on Windows, on a thread of its own), read before
// every record: lock-free, so safe in a signal handler, and a plain load.
std::atomic<int> g_signalArret{0};

}  // namespace

#ifdef _WIN32

namespace {

// Closing the console stands for SIGHUP, which Windows does not define: the
// program's terminal went away (status 129, as on Linux).
constexpr int kConsoleFermee = 1;
// The system waits 5 s for a handler of the three events that end the
// process, then ends it anyway.
constexpr DWORD kAttenteFinMs = 4000;

int SignalDe(DWORD evenement) {
  switch (evenement) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return SIGINT;
    case CTRL_CLOSE_EVENT:
      return kConsoleFermee;
    default:  // logging off, shutting down
      return SIGTERM;
  }
}

// Console events come on a thread the system starts for them. Ctrl+C and
// Ctrl+Break only ask: the run stops before its next record and the program
// ends by itself. Closing the console, logging off and shutting down end the
// process as soon as the handler returns: so the handler does not return
// while the program stops its run, writes its last whole lines, closes its
// files and exits, which ends this thread with the process and with the
// program's own status. It waits a few seconds at most, for a program busy
// where it does not look at the stop (counting a large file): the system
// ends the process then, and whatever the run wrote is whole lines, since it
// writes only whole lines between records. Windows calls the handler for
// logging off and shutting down only in a process that loads no user32:
// this one takes nothing from user32 or the shell (its CMakeLists.txt).
BOOL WINAPI SurEvenementConsole(DWORD evenement) {
  g_signalArret = SignalDe(evenement);
  if (evenement != CTRL_C_EVENT && evenement != CTRL_BREAK_EVENT) Sleep(kAttenteFinMs);
  return TRUE;
}

}  // namespace

void InstalleSignaux() { SetConsoleCtrlHandler(SurEvenementConsole, TRUE); }

#else

namespace {

extern "C" void NoteArret(int signal) { g_signalArret = signal; }

}  // namespace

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
