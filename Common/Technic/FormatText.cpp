/*
 * Three variadic wrappers, generated by one macro, pass their arguments and a fixed size to
 * FormatBounded, which writes the text or leaves it empty.
 */
#include "Common/Technic/FormatText.h"

#include <cstdarg>
#include <cstdio>

namespace {

void FormatBounded(char* buffer, size_t size, const char* format, va_list args) {
    if (buffer == nullptr) return;
    const int n = std::vsnprintf(buffer, size, format, args);
    // vsnprintf returns the length the whole text needs, without the terminator: with size 10,
    // nine characters fit, while ten give n = 10 and clear the buffer.
    if (n < 0 || static_cast<size_t>(n) >= size) buffer[0] = '\0';
}

}  // namespace

#define KV_DEFINE_BOUNDED_FORMAT(name, size)                    \
    void name(char* buffer, const char* format, ...) {         \
        va_list args;                                           \
        va_start(args, format);                                 \
        FormatBounded(buffer, size, format, args);              \
        va_end(args);                                           \
    }

KV_DEFINE_BOUNDED_FORMAT(FormatShortText, kShortTextSize)
KV_DEFINE_BOUNDED_FORMAT(FormatLongText, kLongTextSize)
KV_DEFINE_BOUNDED_FORMAT(FormatId21, kIdTextSize)
