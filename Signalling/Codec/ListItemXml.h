#pragma once
// The pattern of the list-item classes: one domain record, written into or read from the
// target element that the owning message gives (an "Item" of a list, or a named wrapper).
//
//   class CustomGroupXML : public ListItemXml<KvDOMAIN::CustomGroup> {
//   public:
//       void BuildDocument();   // the record's elements, in table order, into Target()
//       bool ReadDocument();    // false only when there is no target
//   };
#include "Signalling/Codec/IXMLShop.h"

class TiXmlElement;

template <typename Record, typename Base = IXMLShop>
class ListItemXml : public Base {
public:
    Record& Entry() { return entry_; }
    const Record& Entry() const { return entry_; }
    void SetTarget(TiXmlElement* target) { target_ = target; }

protected:
    TiXmlElement* Target() const { return target_; }

    Record entry_;

private:
    TiXmlElement* target_ = nullptr;
};
