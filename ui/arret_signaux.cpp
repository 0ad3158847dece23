/*
 * Turns signals, which can strike between any two instructions, into plain calls of arret_ from
 * the event loop. NoteSignal sends one byte through g_paire, the notifier fires, and Lit hands the
 * bytes over in order of arrival.
 */
#include "arret_signaux.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace obitrans {

namespace {

constexpr std::array kSignaux{SIGINT, SIGTERM, SIGHUP};

// [0] read by the event loop, [1] written by the handler.
int g_paire[2] = {-1, -1};
std::array<struct sigaction, kSignaux.size()> g_avant{};

extern "C" void NoteSignal(int signal) {
  // write may change errno, which the interrupted code may be about to read.
  const int erreur = errno;
  const auto octet = static_cast<unsigned char>(signal);
  // A full socket drops the byte: those already there will stop the program.
  [[maybe_unused]] const ssize_t ecrit = write(g_paire[1], &octet, 1);
  errno = erreur;
}

}  // namespace

ArretParSignaux::ArretParSignaux(std::function<void(int)> arret) : arret_(std::move(arret)) {
  // On failure no handler is installed, and the null notificateur_ tells the destructor there is
  // nothing to undo.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_paire) != 0) return;
  notificateur_ = new QSocketNotifier(g_paire[0], QSocketNotifier::Read, this);
  connect(notificateur_, &QSocketNotifier::activated, this, &ArretParSignaux::Lit);
  struct sigaction action = {};
  action.sa_handler = NoteSignal;
  action.sa_flags = SA_RESTART;  // a write under way finishes whole
  sigemptyset(&action.sa_mask);
  for (std::size_t k = 0; k < kSignaux.size(); ++k) sigaction(kSignaux[k], &action, &g_avant[k]);
}

ArretParSignaux::~ArretParSignaux() {
  if (!notificateur_) return;
  // Former actions first: NoteSignal must not run once its descriptor is closed.
  for (std::size_t k = 0; k < kSignaux.size(); ++k) sigaction(kSignaux[k], &g_avant[k], nullptr);
  delete notificateur_;
  close(g_paire[0]);
  close(g_paire[1]);
  g_paire[0] = g_paire[1] = -1;
}

void ArretParSignaux::Lit() {
  unsigned char signaux[16];
  // The socket is non-blocking, so read returns -1 once it is empty, which ends the loop.
  for (ssize_t lus; (lus = read(g_paire[0], signaux, sizeof signaux)) > 0;)
    for (ssize_t k = 0; k < lus; ++k) arret_(signaux[k]);
}

}  // namespace obitrans
