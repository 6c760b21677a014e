/*
 * Converts the data change notice to and from XML, with three integers after the header that are
 * written whatever their value, zero included.
 */
#include "Signalling/Codec/DataUpdateNotifyCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void DataUpdateNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendInt(root, "DataModuleType", cmd_.DataModuleType);
    xmlcodec::AppendInt(root, "DataOperateType", cmd_.DataOperateType);
    xmlcodec::AppendInt(root, "DataType", cmd_.DataType);
}

bool DataUpdateNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    // The only failure is a missing current element, and then cmd_ is left untouched.
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadInt(root, "DataModuleType", cmd_.DataModuleType);
    xmlcodec::ReadInt(root, "DataOperateType", cmd_.DataOperateType);
    xmlcodec::ReadInt(root, "DataType", cmd_.DataType);
    return true;
}
