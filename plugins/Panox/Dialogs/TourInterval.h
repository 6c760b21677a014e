#pragma once
// The tour dialogs' interval boxes: a whole number of seconds in 15..3600.
#include <string>

namespace panox {

constexpr int kMinTourInterval = 15;
constexpr int kMaxTourInterval = 3600;

// The box's text as seconds; false (value 0) for no digits, trailing junk, a number out of
// range or one too long for an int.
bool ReadTourInterval(const std::string& text, int* seconds);

}  // namespace panox
