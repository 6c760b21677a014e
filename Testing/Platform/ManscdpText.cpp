/*
 * Parses MANSCDP bodies with TinyXML, finds or creates elements by slash-separated path, and
 * converts text between UTF-8 and the GBK of the wire. The readers of a received body parse it
 * afresh on each call into a local document and hand back string copies. The editing helpers
 * change a tree that the caller owns, which PrintOneLine turns into text that FixtureToWire can
 * convert. No state is kept between calls.
 */
#include "Testing/Platform/ManscdpText.h"

#include <tinyxml.h>

#include <cstdlib>

#include "Platform/Win/CodePage.h"

namespace kvtest {
namespace {

// The returned root belongs to `document` and is valid only as long as that document lives.
TiXmlElement* ParseRoot(TiXmlDocument* document, const std::string& body) {
    // Legacy encoding: bytes are taken as they are, whatever the declaration names.
    document->Parse(body.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document->Error()) {
        return nullptr;
    }
    return document->RootElement();
}

// GetText gives null unless the first child is text, so an element that begins with a child
// element reads as empty, just like a missing one.
std::string TextOf(const TiXmlElement* element) {
    if (element == nullptr || element->GetText() == nullptr) {
        return std::string();
    }
    return element->GetText();
}

}  // namespace

bool IsPlainName(const std::string& text) {
    if (text.empty() || text.size() > 64) {
        return false;
    }
    for (char c : text) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                           (c >= 'a' && c <= 'z') || c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// `header` stays untouched when the body does not parse.
bool ReadManscdpHeader(const std::string& body, ManscdpHeader* header) {
    TiXmlDocument document;
    TiXmlElement* root = ParseRoot(&document, body);
    if (root == nullptr) {
        return false;
    }
    header->root = root->Value();
    header->cmdType = TextOf(root->FirstChildElement("CmdType"));
    const TiXmlElement* sn = root->FirstChildElement("SN");
    // A missing or empty SN gives -1, while text that is no number gives 0 from atoi.
    header->sn = sn != nullptr && sn->GetText() != nullptr ? std::atoi(sn->GetText()) : -1;
    header->deviceId = TextOf(root->FirstChildElement("DeviceID"));
    return true;
}

std::string ManscdpChildText(const std::string& body, const std::string& path) {
    TiXmlDocument document;
    TiXmlElement* root = ParseRoot(&document, body);
    return root == nullptr ? std::string() : TextOf(FindElement(root, path));
}

TiXmlElement* FindElement(TiXmlElement* parent, const std::string& path) {
    TiXmlElement* element = parent;
    std::size_t start = 0;
    while (element != nullptr && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        // For "Item/DeviceID" the first pass takes "Item" and moves start to 5; in the second,
        // slash is npos and substr cuts the huge length down to the rest, "DeviceID".
        const std::string name = path.substr(start, slash - start);
        element = element->FirstChildElement(name.c_str());
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return element;
}

TiXmlElement* EnsureElement(TiXmlElement* parent, const std::string& path) {
    TiXmlElement* element = parent;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash - start);
        TiXmlElement* child = element->FirstChildElement(name.c_str());
        if (child == nullptr) {
            // InsertEndChild stores a copy of the temporary and returns that copy, so `child`
            // points into the tree.
            child = element->InsertEndChild(TiXmlElement(name.c_str()))->ToElement();
        }
        element = child;
        if (slash == std::string::npos) {
            return element;
        }
        start = slash + 1;
    }
}

void SetElementText(TiXmlElement* parent, const std::string& path, const std::string& text) {
    TiXmlElement* element = EnsureElement(parent, path);
    // Drops nested elements as well as text, but leaves the attributes.
    element->Clear();
    // An empty value keeps a text child so that it prints as a start and end tag pair.
    element->InsertEndChild(TiXmlText(text.c_str()));
}

void RemoveComments(TiXmlNode* node) {
    for (TiXmlNode* child = node->FirstChild(); child != nullptr;) {
        // Fetched first because RemoveChild deletes `child`.
        TiXmlNode* next = child->NextSibling();
        if (child->Type() == TiXmlNode::TINYXML_COMMENT) {
            node->RemoveChild(child);
        } else {
            RemoveComments(child);
        }
        child = next;
    }
}

std::string PrintOneLine(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    document.Accept(&printer);
    return printer.Str();
}

bool FixtureToWire(const std::string& utf8, std::string* gbk, std::string* error) {
    if (!kvwin::Utf8ToAnsi(utf8, *gbk)) {
        *error = "a fixture text has no GBK form";
        return false;
    }
    return true;
}

std::string WireToUtf8(const std::string& gbk) {
    std::string utf8;
    // The lossy conversion runs only when the strict one refuses the bytes.
    return kvwin::AnsiToUtf8(gbk, utf8) ? utf8 : kvwin::AnsiToUtf8Lossy(gbk);
}

}  // namespace kvtest
