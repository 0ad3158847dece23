// Signals the command line handles itself: an interruption (Ctrl+C, SIGTERM,
// and SIGHUP when its terminal goes away; on Windows the console's events:
// Ctrl+C or Ctrl+Break, its closing, logging off, shutting down) ends the
// run after the record in progress instead of in the middle of a write; a
// lost standard output or the file size limit become ordinary write failures
// instead of ending the program.
#pragma once

namespace obitrans {

void InstalleSignaux();

// The signal that asked to stop (SIGINT, SIGTERM or SIGHUP; on Windows the
// console's event as the signal it stands for), 0 for none yet.
int SignalArret();

}  // namespace obitrans
