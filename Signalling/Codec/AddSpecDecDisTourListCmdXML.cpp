/*
 * Handles the command header itself and hands the tour list to SpecDecDisTourListXML, which works
 * on the same root element rather than on a child.
 */
#include "Signalling/Codec/AddSpecDecDisTourListCmdXML.h"

#include <utility>

#include "Signalling/Codec/SpecDecDisTourListXML.h"
#include "Signalling/Codec/XmlElements.h"

void AddSpecDecDisTourListCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    SpecDecDisTourListXML tours;
    // The codec works on its own copy, so building leaves cmd_ unchanged.
    tours.Entry() = cmd_.SpecDecDisTourList;
    tours.SetTarget(root);
    tours.BuildDocument();
}

bool AddSpecDecDisTourListCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    SpecDecDisTourListXML tours;
    tours.SetTarget(root);
    tours.ReadDocument();
    cmd_.SpecDecDisTourList = std::move(tours.Entry());
    return true;
}
