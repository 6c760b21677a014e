/*
 * Converts a request that names one output tour by three identifiers between its record and XML.
 * CmdType in the header tells which operation is meant; the body is the same for each.
 */
#include "Signalling/Codec/SpecDecOutTourOperationCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void SpecDecOutTourOperationCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendText(root, "DecStrategyID", cmd_.OutTour.DecStrategyID);
    xmlcodec::AppendText(root, "DecOutStrategyID", cmd_.OutTour.DecOutStrategyID);
    xmlcodec::AppendText(root, "DecOutTourId", cmd_.OutTour.DecOutTourId);
}

bool SpecDecOutTourOperationCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    // An identifier that is missing or empty in the XML leaves its field unchanged, and the result
    // is still true.
    xmlcodec::ReadString(root, "DecStrategyID", cmd_.OutTour.DecStrategyID);
    xmlcodec::ReadString(root, "DecOutStrategyID", cmd_.OutTour.DecOutStrategyID);
    xmlcodec::ReadString(root, "DecOutTourId", cmd_.OutTour.DecOutTourId);
    return true;
}
