#pragma once
// Small readers and writers of MANSCDP bodies: the header of a received body, element texts by
// path ("Info/DeviceID"), and the one-line printing the platform's peers expect.
#include <string>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

namespace kvtest {

struct ManscdpHeader {
    std::string root;
    std::string cmdType;
    int sn = -1;  // -1 when the body has no SN
    std::string deviceId;
};

// Only plain identifiers (letters, digits, '_' and '-', at most 64 bytes) may become part of a
// fixture's file name.
bool IsPlainName(const std::string& text);

// Reads a received body byte for byte (GBK passes unchanged); false when it is not XML.
bool ReadManscdpHeader(const std::string& body, ManscdpHeader* header);

// The text of the first element on the path below the root ("Item/DeviceID"); empty when absent.
std::string ManscdpChildText(const std::string& body, const std::string& path);

// The element on the path below `parent`, created when missing.
TiXmlElement* EnsureElement(TiXmlElement* parent, const std::string& path);

// Replaces the text of the element on the path below `parent` (creating it when missing).
void SetElementText(TiXmlElement* parent, const std::string& path, const std::string& text);

// The first element on the path below `parent`, or null.
TiXmlElement* FindElement(TiXmlElement* parent, const std::string& path);

// Removes the comments of a fixture (and of everything below `node`) so that none goes out.
void RemoveComments(TiXmlNode* node);

// The document as one line: the declaration followed directly by the root, no whitespace.
std::string PrintOneLine(const TiXmlDocument& document);

// A UTF-8 fixture text as the GBK bytes that go on the wire; false when a character has no GBK
// form.
bool FixtureToWire(const std::string& utf8, std::string* gbk, std::string* error);

// A received GBK body as UTF-8 for logs and tests; bytes that are not GBK show as '?'.
std::string WireToUtf8(const std::string& gbk);

}  // namespace kvtest
