/*
 * Parses the whole text strictly, then checks the range.
 */
#include "plugins/Panox/Dialogs/TourInterval.h"

#include <charconv>

namespace panox {

bool ReadTourInterval(const std::string& text, int* seconds) {
    *seconds = 0;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // "15s" stops before the end and " 15" fails at once, as from_chars skips no spaces.
    if (error != std::errc() || stop != end) return false;
    if (value < kMinTourInterval || value > kMaxTourInterval) return false;
    *seconds = value;
    return true;
}

}  // namespace panox
