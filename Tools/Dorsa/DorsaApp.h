#pragma once
// How the tool runs: the job on a worker thread, its messages on the standard error when there
// is no display. The message boxes live in a module of their own ("DorsaBoxes.so" beside the
// program), loaded only when a display is there, so that a run without one starts without
// the window libraries.
#include <string>

// Whether a window system is there to show message boxes on.
bool DorsaHasDisplay();

// The messages as UTF-8 lines on the standard error.
void RunWithStandardError(const std::string& baseFolder);

// The run with message boxes through the module beside the program; false when the module
// cannot be loaded (nothing has run then).
bool RunThroughMessageBoxModule(const std::string& baseFolder, int argc, char** argv);
