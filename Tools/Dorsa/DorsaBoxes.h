#pragma once
// The tool's message-box module: the job on a worker while the GUI thread shows its messages
// in the window layer's message boxes.
#include <string>

constexpr const char* kDorsaBoxesModule = "DorsaBoxes.so";
constexpr const char* kDorsaRunWithMessageBoxes = "DorsaRunWithMessageBoxes";
using DorsaRunWithMessageBoxesFn = bool (*)(const char* baseFolder, int argc, char** argv);

// With a QApplication already there: returns when the job has ended, with its result.
bool RunWithMessageBoxes(const std::string& baseFolder);

// The module's entry: makes the QApplication, then runs as above.
extern "C" bool DorsaRunWithMessageBoxes(const char* baseFolder, int argc, char** argv);
