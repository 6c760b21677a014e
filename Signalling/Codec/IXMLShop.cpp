/*
 * Checks the required element names against those a reader found, stopping at the first one
 * missing.
 */
#include "Signalling/Codec/IXMLShop.h"

#include <algorithm>

IXMLShop::~IXMLShop() = default;

bool IXMLShop::CheckElements(const std::vector<std::string>& found) const {
    for (const std::string& name : requiredElements_) {
        if (std::find(found.begin(), found.end(), name) == found.end()) return false;
    }
    return true;
}
