// Signals the command line handles itself: an interruption (Ctrl+C, SIGTERM)
// ends the run after the record in progress instead of in the middle of a
// write; a lost standard output or the file size limit become ordinary
// write failures instead of ending the program.
#pragma once

namespace obitrans {

void InstalleSignaux();

// The signal that asked to stop (SIGINT or SIGTERM), 0 for none yet.
int SignalArret();

}  // namespace obitrans
