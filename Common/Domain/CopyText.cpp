#include "Common/Domain/CopyText.h"

namespace {

// GBK lead bytes; the byte after one belongs to the same character.
bool IsGbkLeadByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x81 && byte <= 0xFE;
}

}  // namespace

size_t FitGbkText(const char* text, size_t limit) {
    size_t length = 0;
    while (length < limit && text[length] != '\0') {
        const size_t step = IsGbkLeadByte(text[length]) && text[length + 1] != '\0' ? 2 : 1;
        if (length + step > limit) break;
        length += step;
    }
    return length;
}
