/*
 * Converts the shared query body between record and XML. ReadDocument notes the name of each
 * element it could read and leaves the verdict to CheckElements.
 */
#include "Signalling/Codec/InfoQueryCmdXML.h"

#include <string>
#include <vector>

#include "Signalling/Codec/XmlElements.h"

// These names must equal the ones ReadDocument collects, since the comparison is exact; a name
// spelled differently here would refuse every body.
InfoQueryCmdXML::InfoQueryCmdXML() { requiredElements_ = {"CmdType", "SubType", "SN", "DeviceID"}; }

void InfoQueryCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    // The platform's order: SubType before the SN.
    xmlcodec::AppendCmdType(root, cmd_.CmdType);
    xmlcodec::AppendInt(root, "SubType", cmd_.SubType);
    xmlcodec::AppendInt(root, "SN", cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
}

bool InfoQueryCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    std::vector<std::string> found;
    if (xmlcodec::ReadCmdType(root, cmd_.CmdType)) found.push_back("CmdType");
    if (xmlcodec::ReadInt(root, "SubType", cmd_.SubType)) found.push_back("SubType");
    if (xmlcodec::ReadInt(root, "SN", cmd_.SN)) found.push_back("SN");
    if (xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID)) found.push_back("DeviceID");
    // A body without "DeviceID" yields three of the four names and so false, although cmd_ has
    // already taken the values that were read.
    return CheckElements(found);
}
