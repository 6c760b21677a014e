#pragma once
// Base of the message and list-item classes: the names of the elements that a body must
// carry for the class to accept it. Most classes leave the list empty.
#include <string>
#include <vector>

class IXMLShop {
public:
    IXMLShop() = default;
    virtual ~IXMLShop();
    IXMLShop(const IXMLShop&) = default;
    IXMLShop& operator=(const IXMLShop&) = default;

    // True when every required name is among the found ones (exact comparison, any order);
    // an empty required list gives true.
    bool CheckElements(const std::vector<std::string>& found) const;

protected:
    std::vector<std::string> requiredElements_;
};

// Stands in for IXMLShop in the few classes that have no required list and no base.
struct PlainXmlBase {};
