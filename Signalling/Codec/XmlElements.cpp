/*
 * Builds and reads the small XML elements from which the messages are made, on top of TinyXML.
 * Writers turn a value into text and hang it under a parent as a new child. Readers go the other
 * way in steps: find the child, take its text, convert it, and store it only if there was text. A
 * null element passes through the lookups as null, so callers can chain them and presets survive
 * missing elements.
 */
#include "Signalling/Codec/XmlElements.h"

#include <tinyxml.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Signalling/Codec/CmdType.h"

namespace xmlcodec {

namespace {

void AppendTextChild(TiXmlElement* parent, const char* name, const char* text) {
    // The tree owns linked nodes and deletes them with their parent, so nothing is freed here.
    AppendElement(parent, name)->LinkEndChild(new TiXmlText(text));
}

}  // namespace

TiXmlElement* AppendElement(TiXmlElement* parent, const char* name) {
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

TiXmlElement* AppendList(TiXmlElement* parent, const char* name, size_t count) {
    TiXmlElement* list = AppendElement(parent, name);
    // The attribute takes an int, so larger counts are capped at INT_MAX instead of wrapping.
    list->SetAttribute("Num", count > INT_MAX ? INT_MAX : static_cast<int>(count));
    return list;
}

void AppendText(TiXmlElement* parent, const char* name, const char* text) {
    AppendTextChild(parent, name, text != nullptr ? text : "");
}

void AppendText(TiXmlElement* parent, const char* name, const std::string& text) {
    // The text ends at the first zero byte, even if the string is longer.
    AppendTextChild(parent, name, text.c_str());
}

void AppendInt(TiXmlElement* parent, const char* name, int value) {
    // The longest 32-bit value, -2147483648, needs 11 characters and the final zero, 12 in all.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    AppendTextChild(parent, name, text);
}

void AppendLong(TiXmlElement* parent, const char* name, long value) {
    // A 64-bit long needs up to 20 characters and the final zero.
    char text[24];
    std::snprintf(text, sizeof(text), "%ld", value);
    AppendTextChild(parent, name, text);
}

void AppendBool(TiXmlElement* parent, const char* name, bool value) {
    AppendTextChild(parent, name, value ? "1" : "0");
}

void AppendCmdType(TiXmlElement* parent, int cmdType) {
    AppendTextChild(parent, "CmdType", CmdTypeToString(cmdType).c_str());
}

void AppendHeader(TiXmlElement* root, int cmdType, int sn) {
    AppendCmdType(root, cmdType);
    AppendInt(root, "SN", sn);
}

TiXmlElement* FirstChild(TiXmlElement* parent, const char* name) {
    return parent != nullptr ? parent->FirstChildElement(name) : nullptr;
}

TiXmlElement* NextSibling(TiXmlElement* element, const char* name) {
    return element != nullptr ? element->NextSiblingElement(name) : nullptr;
}

const char* ElementText(const TiXmlElement* element) {
    // GetText gives null for an element without text, so an empty element is treated like a
    // missing one.
    return element != nullptr ? element->GetText() : nullptr;
}

const char* ChildText(TiXmlElement* parent, const char* name) {
    return ElementText(FirstChild(parent, name));
}

long TextToLong(const char* text) {
    if (text == nullptr) return 0;
    // strtol saturates where atol's overflow is undefined; the values in range agree.
    return std::strtol(text, nullptr, 10);
}

int TextToInt(const char* text) {
    const long value = TextToLong(text);
    // Matters where long is wider than int: "3000000000" gives 2147483647 there instead of a
    // wrapped value.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double TextToDouble(const char* text) {
    if (text == nullptr) return 0.0;
    // The C library's reading follows the process locale, which a GUI program sets from the
    // user's; the wire always uses a decimal point.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    // from_chars does not accept a leading plus sign, so it is skipped by hand.
    if (*p == '+') ++p;
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(p, p + std::strlen(p), value);
    // Text after the number is ignored, so "2.5x" gives 2.5; no number at all, or one out of
    // range, gives 0.0.
    return result.ec == std::errc() ? value : 0.0;
}

bool TakeInt(const TiXmlElement* element, int& field) {
    const char* text = ElementText(element);
    if (text == nullptr) return false;
    // Text that is no number stores 0 and still reports true; only missing text leaves the field
    // alone.
    field = TextToInt(text);
    return true;
}

bool TakeLong(const TiXmlElement* element, long& field) {
    const char* text = ElementText(element);
    if (text == nullptr) return false;
    field = TextToLong(text);
    return true;
}

bool TakeBool(const TiXmlElement* element, bool& field) {
    const char* text = ElementText(element);
    if (text == nullptr) return false;
    // Any number but 0 is true. Words are not understood: "true" converts to 0 and so gives false.
    field = TextToInt(text) != 0;
    return true;
}

bool TakeString(const TiXmlElement* element, std::string& field) {
    const char* text = ElementText(element);
    if (text == nullptr) return false;
    field = text;
    return true;
}

bool TakeLimitedString(const TiXmlElement* element, size_t limit, std::string& field) {
    const char* text = ElementText(element);
    // Looking at limit + 1 bytes is enough to tell. With a limit of 20, a text of 20 bytes is
    // taken and one of 21 is refused, not cut, with the field unchanged.
    if (text == nullptr || strnlen(text, limit + 1) > limit) return false;
    field = text;
    return true;
}

bool ReadInt(TiXmlElement* parent, const char* name, int& field) {
    return TakeInt(FirstChild(parent, name), field);
}

bool ReadLong(TiXmlElement* parent, const char* name, long& field) {
    return TakeLong(FirstChild(parent, name), field);
}

bool ReadBool(TiXmlElement* parent, const char* name, bool& field) {
    return TakeBool(FirstChild(parent, name), field);
}

bool ReadString(TiXmlElement* parent, const char* name, std::string& field) {
    return TakeString(FirstChild(parent, name), field);
}

bool ReadLimitedString(TiXmlElement* parent, const char* name, size_t limit,
                       std::string& field) {
    return TakeLimitedString(FirstChild(parent, name), limit, field);
}

bool ReadCmdType(TiXmlElement* parent, int& field) {
    const char* text = ChildText(parent, "CmdType");
    if (text == nullptr) return false;
    field = StringToCmdType(text);
    return true;
}

void ReadHeader(TiXmlElement* root, int& cmdType, int& sn) {
    // Neither result is checked, so a missing CmdType or SN leaves the caller's value standing.
    ReadCmdType(root, cmdType);
    ReadInt(root, "SN", sn);
}

// Finds several named children in one pass over the parent, instead of one search per name. found_
// keeps pointers into the tree, so they are valid only while those elements exist.
ChildFinder::ChildFinder(TiXmlElement* parent, const std::string_view* names, size_t count) {
    if (parent == nullptr) return;
    // Names beyond kMaxNames are not looked for.
    if (count > kMaxNames) count = kMaxNames;
    size_t next = 0;
    for (TiXmlElement* child = parent->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string& name = child->ValueStr();
        for (size_t tried = 0; tried < count; ++tried) {
            // The search starts after the last match, so children in the order of the names match
            // at the first try. With three names, a match at index 2 makes next 3, and 3 % 3
            // starts again at 0.
            const size_t index = (next + tried) % count;
            if (names[index] != name) continue;
            // Later children of a name already found are ignored.
            if (found_[index] == nullptr) found_[index] = child;
            next = index + 1;
            break;
        }
    }
}

}  // namespace xmlcodec
