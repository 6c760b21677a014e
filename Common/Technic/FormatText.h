#pragma once
// printf-style formatting into fixed buffers: a result that does not fit is not cut, the
// buffer then holds the empty text.
#include <cstddef>

constexpr size_t kShortTextSize = 10;
constexpr size_t kLongTextSize = 512;
constexpr size_t kIdTextSize = 21;

void FormatShortText(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void FormatLongText(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
void FormatId21(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
