#pragma once
// How the tool runs: the job on a worker thread, its messages on the standard error when there
// is no display. The message boxes live in a module of their own ("DorsaBoxes.so" beside the
// program), loaded only when a display is there, so that a run without one starts without
// the window libraries.
#include <string>

// Whether a window system is there to show message boxes on.
bool DorsaHasDisplay();

// The tool's exit status: 0 when the database is up to date (or nothing was to be done),
// 1 when it could not be brought up to date.
constexpr int kDorsaExitFailed = 1;

// The messages as UTF-8 lines on the standard error; returns the exit status.
int RunWithStandardError(const std::string& baseFolder);

// The run with message boxes through the module beside the program; false when the module
// cannot be loaded (nothing has run then), else the exit status in status.
bool RunThroughMessageBoxModule(const std::string& baseFolder, int argc, char** argv,
                                int& status);
