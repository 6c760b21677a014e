/*
 * Writes and reads the command that replaces display tours sent in full. A local
 * SpecDecDisTourListXML handles the tour data, and this class adds the header and the two settings
 * after it.
 */
#include "Signalling/Codec/ReplaceSpecDecDisTourListCmdXML.h"

#include <utility>

#include "Signalling/Codec/SpecDecDisTourListXML.h"
#include "Signalling/Codec/XmlElements.h"

void ReplaceSpecDecDisTourListCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    SpecDecDisTourListXML tours;
    // Copied, not moved, so that cmd_ is still whole after building.
    tours.Entry() = cmd_.SpecDecDisTourList;
    // The root itself is the target; no element is made here to wrap the tour data.
    tours.SetTarget(root);
    tours.BuildDocument();
    xmlcodec::AppendBool(root, "ReplaceAllDecDisTour", cmd_.ReplaceAllDecDisTour);
    xmlcodec::AppendText(root, "CurDecDisTourID", cmd_.CurDecDisTourID);
}

bool ReplaceSpecDecDisTourListCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    SpecDecDisTourListXML tours;
    tours.SetTarget(root);
    tours.ReadDocument();
    // Can be moved, as the local codec is not used again.
    cmd_.SpecDecDisTourList = std::move(tours.Entry());
    xmlcodec::ReadBool(root, "ReplaceAllDecDisTour", cmd_.ReplaceAllDecDisTour);
    xmlcodec::ReadString(root, "CurDecDisTourID", cmd_.CurDecDisTourID);
    return true;
}
