/*
 * Moves a message between body text and a TinyXML tree. Building runs from Start, through the
 * caller's appends to the returned root, to Print, which fills text_. Reading runs from SetText to
 * Parse, which leaves the matching root in current_.
 */
#include "Signalling/Codec/MessageDocument.h"

#include <tinyxml.h>

#include <cstring>

#include "Signalling/Codec/BodyLimits.h"

MessageDocument::MessageDocument() : document_(std::make_unique<TiXmlDocument>()) {}

// Defaulted here, where tinyxml.h is included: the header only forward-declares TiXmlDocument, and
// unique_ptr needs the full type to delete it.
MessageDocument::~MessageDocument() = default;

TiXmlElement* MessageDocument::Start(XmlDeclaration declaration, const char* root) {
    // Clearing deletes the old nodes, so element pointers from an earlier build or parse must not
    // be used afterwards.
    document_->Clear();
    current_ = nullptr;
    const bool full = declaration == XmlDeclaration::kFull;
    document_->LinkEndChild(new TiXmlDeclaration("1.0", full ? "UTF-8" : "", full ? "yes" : ""));
    return document_->LinkEndChild(new TiXmlElement(root))->ToElement();
}

bool MessageDocument::Print() {
    TiXmlPrinter printer;
    // Empty indentation and line break: the whole body on one line.
    printer.SetIndent("");
    printer.SetLineBreak("");
    const bool printed = document_->Accept(&printer);
    if (printed) text_ = printer.Str();
    return printed;
}

bool MessageDocument::Parse(const char* root) {
    document_->Clear();
    document_->ClearError();
    current_ = nullptr;
    // Checked after the clearing, so a refused body leaves an empty document and no current
    // element.
    if (!IsBodyWithinLimits(text_)) return false;
    // Bodies are GBK whatever their declaration says: bytes are taken one by one.
    document_->Parse(text_.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document_->Error()) return false;
    for (TiXmlElement* element = document_->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        if (std::strcmp(element->Value(), root) == 0) {
            current_ = element;
            return true;
        }
    }
    return false;
}
