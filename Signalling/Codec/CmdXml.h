#pragma once
// The pattern every message class follows. A class names its root and declaration and
// writes BuildDocument and ReadDocument; this base gives ToXml, FromXml, GetXml and SetXml
// over its one command record.
//
//   class KeepAliveNotifyCmdXML : public CmdXml<KeepAliveNotifyCmdXML, KeepAliveNotifyCmd> {
//   public:
//       static constexpr const char kRoot[] = "Notify";
//       static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;
//       void BuildDocument();   // StartDocument(), then the children in table order
//       bool ReadDocument();    // the children of CurrentElement()
//   };
#include <string>

#include "Signalling/Codec/IXMLShop.h"
#include "Signalling/Codec/MessageDocument.h"

template <typename Derived, typename Record, typename Base = IXMLShop>
class CmdXml : public Base {
public:
    // Builds the document from the record and prints it as one line; the printer's result.
    bool ToXml() {
        static_cast<Derived*>(this)->BuildDocument();
        return document_.Print();
    }

    // Parses the stored text, finds the root of the class's name and reads the record,
    // which starts from its defaults so that a second reading does not add to the first.
    bool FromXml() {
        if (!document_.Parse(Derived::kRoot)) return false;
        cmd_ = Record();
        return static_cast<Derived*>(this)->ReadDocument();
    }

    std::string GetXml() const { return document_.Text(); }
    void SetXml(const std::string& xml) { document_.SetText(xml); }

    Record& Cmd() { return cmd_; }
    const Record& Cmd() const { return cmd_; }

protected:
    // A fresh document holding the class's declaration and root; gives the root.
    TiXmlElement* StartDocument() {
        return document_.Start(Derived::kDeclaration, Derived::kRoot);
    }
    // The root that FromXml found; null before.
    TiXmlElement* CurrentElement() const { return document_.Current(); }

    Record cmd_;

private:
    MessageDocument document_;
};
