// The signals that ask a program to end (SIGTERM from a session ending or from kill, SIGINT
// from Ctrl+C in a terminal, SIGHUP from a closed terminal) end the event loop as closing the
// main window does, so that the program ends normally and cleans up after itself.
#pragma once

namespace tk {

// Installs the handlers; once the QApplication exists, before its event loop runs.
void quit_on_termination_signals();

}  // namespace tk
