/*
 * Converts one privilege between entry_ and its list element, packing the flags into a text of "1"
 * and "0" characters. FlagCount sets the length in both directions.
 */
#include "Signalling/Codec/PrivilegeXML.h"

#include <cstring>
#include <string>

#include "Signalling/Codec/XmlElements.h"

namespace {

// The number of flags the code text of a privilege type carries.
int FlagCount(int purviewType) {
    if (purviewType == 3 || purviewType == 5) return 6;
    if (purviewType == 7) return 1;
    return 0;
}

}  // namespace

void PrivilegeXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendText(target, "RessourceID", entry_.RessourceID);
    xmlcodec::AppendInt(target, "PurviewType", entry_.PurviewType);
    std::string code;
    // Any nonzero flag becomes "1": type 3 with only the first and third flags set gives "101000".
    for (int i = 0; i < FlagCount(entry_.PurviewType); ++i) {
        code += entry_.PurviewCode.Flags[i] != 0 ? '1' : '0';
    }
    xmlcodec::AppendText(target, "PurviewCode", code);
}

bool PrivilegeXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadString(target, "RessourceID", entry_.RessourceID);
    // The type must be read before the code text, since FlagCount depends on it.
    xmlcodec::ReadInt(target, "PurviewType", entry_.PurviewType);
    // Cleared first, so no flag of an earlier read survives a missing or short text: "11" for type
    // 5 sets two flags and leaves four at 0.
    entry_.PurviewCode = KvDOMAIN::PurviewCode();
    const char* code = xmlcodec::ChildText(target, "PurviewCode");
    if (code == nullptr) return true;
    const size_t length = std::strlen(code);
    const int count = FlagCount(entry_.PurviewType);
    for (int i = 0; i < count && static_cast<size_t>(i) < length; ++i) {
        // Any character but "1" and "0" leaves the flag clear.
        entry_.PurviewCode.Flags[i] = code[i] == '1' ? 1 : 0;
    }
    return true;
}
