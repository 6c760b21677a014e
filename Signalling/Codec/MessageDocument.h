#pragma once
// The document side of a message object: the body text, the parsed or built document and
// the root element found in it. Each build and each parse starts from an empty document,
// so one object never holds two roots.
#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

enum class XmlDeclaration {
    kFull,         // version "1.0", encoding "UTF-8", standalone "yes"
    kVersionOnly,  // version "1.0" alone
};

class MessageDocument {
public:
    MessageDocument();
    ~MessageDocument();
    MessageDocument(const MessageDocument&) = delete;
    MessageDocument& operator=(const MessageDocument&) = delete;

    // An empty document with the declaration and the root; gives the root.
    TiXmlElement* Start(XmlDeclaration declaration, const char* root);
    // Prints the document as one line into the text; the printer's result.
    bool Print();
    // Parses the text byte by byte into an empty document and finds the first top-level
    // element of that name. False for a body over the limits, a parse error or no such root.
    bool Parse(const char* root);

    TiXmlElement* Current() const { return current_; }
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }

private:
    std::string text_;
    std::unique_ptr<TiXmlDocument> document_;
    TiXmlElement* current_ = nullptr;
};
