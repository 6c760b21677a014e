#pragma once
// Building and reading the elements of message bodies, shared by the message and list-item
// classes. Writers give every value element one text child, an empty one too, so that an
// empty value prints as a start tag and an end tag. Readers find a child by name, take the
// first of that name, and report whether they took a value; a missing element or one
// without text leaves the field as it was.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class TiXmlElement;

namespace xmlcodec {

// A wrapper element without text.
TiXmlElement* AppendElement(TiXmlElement* parent, const char* name);
// A list element with the number of its entries in the attribute "Num".
TiXmlElement* AppendList(TiXmlElement* parent, const char* name, size_t count);

void AppendText(TiXmlElement* parent, const char* name, const char* text);
void AppendText(TiXmlElement* parent, const char* name, const std::string& text);

// A fixed array's text, up to its terminator or its end.
template <size_t N>
void AppendChars(TiXmlElement* parent, const char* name, const char (&text)[N]) {
    const size_t length = strnlen(text, N);
    if (length < N) {
        AppendText(parent, name, static_cast<const char*>(text));
    } else {
        AppendText(parent, name, std::string(text, length));
    }
}

void AppendInt(TiXmlElement* parent, const char* name, int value);
void AppendLong(TiXmlElement* parent, const char* name, long value);
void AppendBool(TiXmlElement* parent, const char* name, bool value);
// "CmdType" with the table's text of the value (empty for a value without text).
void AppendCmdType(TiXmlElement* parent, int cmdType);
// "CmdType" and then "SN", the head of most bodies.
void AppendHeader(TiXmlElement* root, int cmdType, int sn);

// The first child element of that name, and the next sibling element of that name.
TiXmlElement* FirstChild(TiXmlElement* parent, const char* name);
TiXmlElement* NextSibling(TiXmlElement* element, const char* name);
// The value of the element's first child when that child is text; null otherwise.
const char* ElementText(const TiXmlElement* element);
const char* ChildText(TiXmlElement* parent, const char* name);

// atoi's reading (leading blanks, sign, digits up to the first other character, 0 when
// there are none), held to the range of int.
int TextToInt(const char* text);
long TextToLong(const char* text);
double TextToDouble(const char* text);

// Taking the value of one element (null, or one without text, takes nothing). Each says
// whether it took a value.
bool TakeInt(const TiXmlElement* element, int& field);
bool TakeLong(const TiXmlElement* element, long& field);
// Any value other than 0 is true.
bool TakeBool(const TiXmlElement* element, bool& field);
bool TakeString(const TiXmlElement* element, std::string& field);
// Texts limited to a length: taken only when no longer than limit bytes.
bool TakeLimitedString(const TiXmlElement* element, size_t limit, std::string& field);

// A text of at most N-1 bytes, with its terminator; false and the field untouched otherwise.
template <size_t N>
bool CopyIfFits(const char* text, char (&field)[N]) {
    if (text == nullptr) return false;
    const size_t length = strnlen(text, N);
    if (length >= N) return false;
    std::memcpy(field, text, length + 1);
    return true;
}

// Both copy rules of the fixed arrays: a text of at most N-1 bytes is taken, a longer one
// leaves the field as it was and counts as not taken (a cut identifier would name another
// device).
template <size_t N>
bool TakeChars(const TiXmlElement* element, char (&field)[N]) {
    return CopyIfFits(ElementText(element), field);
}

// The same, from the first child of that name.
bool ReadInt(TiXmlElement* parent, const char* name, int& field);
bool ReadLong(TiXmlElement* parent, const char* name, long& field);
bool ReadBool(TiXmlElement* parent, const char* name, bool& field);
bool ReadString(TiXmlElement* parent, const char* name, std::string& field);
bool ReadLimitedString(TiXmlElement* parent, const char* name, size_t limit,
                       std::string& field);
template <size_t N>
bool ReadChars(TiXmlElement* parent, const char* name, char (&field)[N]) {
    return TakeChars(FirstChild(parent, name), field);
}
// By the CmdType table; a text outside it gives -1 and still counts as taken.
bool ReadCmdType(TiXmlElement* parent, int& field);
void ReadHeader(TiXmlElement* root, int& cmdType, int& sn);

// The first child element of each of a list of names, found in one pass over the children:
// for records of many elements in long lists, where a search per name would walk the
// children again and again. Children usually come in the list's order, so each name is
// tried first where the previous one matched.
class ChildFinder {
public:
    static constexpr size_t kMaxNames = 48;

    ChildFinder(TiXmlElement* parent, const std::string_view* names, size_t count);

    // The first child named names[index]; null when there is none.
    TiXmlElement* operator[](size_t index) const { return found_[index]; }

private:
    TiXmlElement* found_[kMaxNames] = {};
};

}  // namespace xmlcodec
