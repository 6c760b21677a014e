/*
 * Measures how many whole characters fit, then copies them in one go.
 */
#include "UiKit/BoundedText.h"

#include <cstring>

void CopyBoundedText(char* buffer, size_t size, const char* text) {
    if (buffer == nullptr || size == 0 || text == nullptr) return;
    size_t length = 0;
    while (text[length] != '\0') {
        // A GBK lead byte (0x81 to 0xFE) starts a two-byte character.
        const unsigned char byte = static_cast<unsigned char>(text[length]);
        // A lead byte right before the end counts as one byte, so the scan cannot step over the
        // terminating zero.
        const size_t width = byte >= 0x81 && byte <= 0xFE && text[length + 1] != '\0' ? 2 : 1;
        if (length + width > size - 1) break;
        length += width;
    }
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}
