#pragma once
// The tool's message-box module: the job on a worker while the GUI thread shows its messages
// in the window layer's message boxes.
#include <string>

constexpr const char* kDorsaBoxesModule = "DorsaBoxes.so";
constexpr const char* kDorsaRunWithMessageBoxes = "DorsaRunWithMessageBoxes";
using DorsaRunWithMessageBoxesFn = void (*)(const char* baseFolder, int argc, char** argv);

// With a QApplication already there: returns when the job has ended.
void RunWithMessageBoxes(const std::string& baseFolder);

// The module's entry: makes the QApplication, then runs as above.
extern "C" void DorsaRunWithMessageBoxes(const char* baseFolder, int argc, char** argv);
