#pragma once
// The texts a pane draws over its picture for the states of its stream (GBK, the camera's
// name in place).
#include <string>

namespace lumet {

// Status 0 has no text (it leaves the picture's text as it is): empty.
std::string PlayStatusText(int status, const std::string& cameraName);

// printf into a string; the arguments are GBK texts and numbers.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace lumet
