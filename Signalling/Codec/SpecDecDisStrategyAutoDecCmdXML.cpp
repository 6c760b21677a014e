/*
 * Converts the request that switches automatic decoding for one window between its record and XML.
 * The window's four identifiers and the switch stand side by side under the root, although the
 * record keeps the identifiers in a nested structure.
 */
#include "Signalling/Codec/SpecDecDisStrategyAutoDecCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void SpecDecDisStrategyAutoDecCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    const KvDOMAIN::SpecDecDisStrategyID& window = cmd_.DisStrategy;
    xmlcodec::AppendText(root, "DecStrategyID", window.DecStrategyID);
    xmlcodec::AppendText(root, "DecOutStrategyID", window.DecOutStrategyID);
    xmlcodec::AppendText(root, "DecOutTourId", window.DecOutTourId);
    xmlcodec::AppendText(root, "DecDisStrategyID", window.DecDisStrategyID);
    xmlcodec::AppendBool(root, "AutoDecEnable", cmd_.AutoDecEnable);
}

bool SpecDecDisStrategyAutoDecCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    KvDOMAIN::SpecDecDisStrategyID& window = cmd_.DisStrategy;
    xmlcodec::ReadString(root, "DecStrategyID", window.DecStrategyID);
    xmlcodec::ReadString(root, "DecOutStrategyID", window.DecOutStrategyID);
    xmlcodec::ReadString(root, "DecOutTourId", window.DecOutTourId);
    xmlcodec::ReadString(root, "DecDisStrategyID", window.DecDisStrategyID);
    // Only the number 1 switches it on here, unlike the other flags of the platform.
    int enable = 0;
    // The number is read first and then compared, so "1" gives true while "2" gives false, where
    // ReadBool would give true. Without the element, AutoDecEnable keeps its earlier value.
    if (xmlcodec::ReadInt(root, "AutoDecEnable", enable)) cmd_.AutoDecEnable = enable == 1;
    return true;
}
