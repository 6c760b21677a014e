#pragma once
// How the tool runs: the job on a worker thread, its messages in message boxes when there is
// a display, else on the standard error.
#include <string>

// Whether a window system is there to show message boxes on.
bool DorsaHasDisplay();

// With a QApplication: the job on a worker while the GUI thread shows its messages; returns
// when the job has ended.
void RunWithMessageBoxes(const std::string& baseFolder);

// Without one: the messages as UTF-8 lines on the standard error.
void RunWithStandardError(const std::string& baseFolder);
