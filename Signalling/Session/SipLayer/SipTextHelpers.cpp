/*
 * Finds names and contents in zero-terminated texts by plain character searches, without checking
 * that the XML is well formed, and turns digits into bounded numbers. The readers leave the output
 * untouched when they find nothing, so a caller can preset a default.
 */
#include "Signalling/Session/SipLayer/SipTextHelpers.h"

#include <climits>
#include <cstdlib>
#include <cstring>

void GetRootElementName(const char* text, std::string* out) {
    if (text == nullptr || out == nullptr) return;
    const char* declarationEnd = std::strchr(text, '>');
    if (declarationEnd == nullptr) return;
    const char* open = std::strchr(declarationEnd + 1, '<');
    if (open == nullptr) return;
    const char* close = std::strchr(open + 1, '>');
    if (close == nullptr) return;
    out->assign(open + 1, close);
}

bool ContainsText(const char* text, const char* word) {
    return text != nullptr && word != nullptr && std::strstr(text, word) != nullptr;
}

void GetChildText(const char* text, const char* tag, std::string* out) {
    if (text == nullptr || tag == nullptr || out == nullptr || tag[0] == '\0') return;
    size_t length = std::strlen(tag);
    const char* first = std::strstr(text, tag);
    if (first == nullptr) return;
    const char* second = std::strstr(first + length, tag);
    if (second == nullptr) return;
    // With the tag Sn and the content 12, the name stands at offsets 1 and 8, so begin is 4 and
    // end is 6. An empty element gives begin equal to end and an empty text.
    const char* begin = first + length + 1;  // past the '>'
    const char* end = second - 2;            // before the "</"
    if (end < begin) return;
    out->assign(begin, end);
}

char* AppendBytes(char* pos, const void* source, size_t count) {
    if (pos == nullptr || source == nullptr) return pos;
    std::memcpy(pos, source, count);
    return pos + count;
}

// A size of 0 is raised to 1, so null can only mean that the allocation failed.
char* AllocZeroed(size_t size) { return static_cast<char*>(std::calloc(1, size == 0 ? 1 : size)); }

void FreeIfSet(void* area) {
    if (area != nullptr) std::free(area);
}

long long TextToInt64(const char* text) {
    if (text == nullptr) return 0;
    return std::strtoll(text, nullptr, 10);  // saturates at LLONG_MIN and LLONG_MAX
}

int TextToInt(const char* text) {
    // Reading through 64 bits makes the overflow visible: "3000000000" gives 2147483647.
    long long value = TextToInt64(text);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
