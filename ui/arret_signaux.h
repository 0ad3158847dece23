// SIGINT, SIGTERM and SIGHUP asking the window program to end, carried to the
// event loop: the handler only writes the signal's number into a socket pair
// (write is safe in a handler); the notifier of its other end wakes the loop
// when it waits, in a dialog too, and is read whenever a run lets events
// through. What a stop means is ComportementAccueil::ArretDemande's to decide.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace obitrans {

class ArretParSignaux : public QObject {
 public:
  // `arret` receives each signal from the event loop. One object at a time:
  // the signals get their former action back when it goes.
  explicit ArretParSignaux(std::function<void(int signal)> arret);
  ~ArretParSignaux() override;
  ArretParSignaux(const ArretParSignaux&) = delete;
  ArretParSignaux& operator=(const ArretParSignaux&) = delete;

 private:
  void Lit();

  std::function<void(int)> arret_;
  QSocketNotifier* notificateur_ = nullptr;
};

}  // namespace obitrans
