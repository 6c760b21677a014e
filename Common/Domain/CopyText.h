#pragma once
// Bounded copies into the fixed text arrays of the records (global, so that every layer
// filling a record calls them the same way).
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// How many bytes of a GBK text fit in limit bytes without splitting a double-byte
// character: a half character would make the whole text fail conversion for display.
size_t FitGbkText(const char* text, size_t limit);

// Copies at most N-1 bytes of src into dst and terminates it; a longer text is cut (before
// a character that does not fit whole), a null source gives the empty text. dst and src
// may be the same array.
template <size_t N>
void CopyText(char (&dst)[N], const char* src) {
    static_assert(N > 0, "a text array holds at least its terminator");
    const size_t length = src == nullptr ? 0 : FitGbkText(src, N - 1);
    if (length > 0) std::memmove(dst, src, length);
    dst[length] = '\0';
}

template <size_t N>
void CopyText(char (&dst)[N], const std::string& src) {
    CopyText(dst, src.c_str());
}

// The text of an array field, for comparisons; bounded even if the array lost its terminator.
template <size_t N>
std::string_view TextOf(const char (&text)[N]) {
    return std::string_view(text, strnlen(text, N));
}
