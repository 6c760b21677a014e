#pragma once
// Bounded copies of GBK texts into fixed buffers: at most size - 1 bytes and the terminating
// zero, cut before a character that does not fit whole.
#include <cstddef>

void CopyBoundedText(char* buffer, size_t size, const char* text);
