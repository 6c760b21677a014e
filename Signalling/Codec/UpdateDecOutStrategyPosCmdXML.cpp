/*
 * Converts the new position and size of an output strategy between its record and XML. The
 * rectangle is spread over four elements directly under the root.
 */
#include "Signalling/Codec/UpdateDecOutStrategyPosCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void UpdateDecOutStrategyPosCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendText(root, "DecStrategyID", cmd_.DecStrategyID);
    xmlcodec::AppendText(root, "DecOutStrategyID", cmd_.DecOutStrategyID);
    xmlcodec::AppendInt(root, "MonitorLeft", cmd_.Rect.Left);
    xmlcodec::AppendInt(root, "MonitorTop", cmd_.Rect.Top);
    // The platform's order: the height before the width.
    xmlcodec::AppendInt(root, "MonitorHight", cmd_.Rect.Height);
    xmlcodec::AppendInt(root, "MonitorWidth", cmd_.Rect.Width);
}

bool UpdateDecOutStrategyPosCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadString(root, "DecStrategyID", cmd_.DecStrategyID);
    xmlcodec::ReadString(root, "DecOutStrategyID", cmd_.DecOutStrategyID);
    // Elements are found by name, so the order kept by the writer does not matter here. A missing
    // one leaves its side of the rectangle as it was.
    xmlcodec::ReadInt(root, "MonitorLeft", cmd_.Rect.Left);
    xmlcodec::ReadInt(root, "MonitorTop", cmd_.Rect.Top);
    // The spelling "Hight" is part of the message and has to be the same in writer and reader.
    xmlcodec::ReadInt(root, "MonitorHight", cmd_.Rect.Height);
    xmlcodec::ReadInt(root, "MonitorWidth", cmd_.Rect.Width);
    return true;
}
