/*
 * Converts a request naming several display tours of one window between its record and XML. The
 * four identifiers that locate the window come first under the root, followed by the list of tour
 * identifiers.
 */
#include "Signalling/Codec/SpecDecDisTourListOperationCmdXML.h"

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"
#include "Signalling/Codec/XmlElements.h"

void SpecDecDisTourListOperationCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    const KvDOMAIN::SpecDecDisTourIDList& tours = cmd_.SpecDecDisTourIDList;
    xmlcodec::AppendText(root, "DecStrategyID", tours.DecStrategyID);
    xmlcodec::AppendText(root, "DecOutStrategyID", tours.DecOutStrategyID);
    xmlcodec::AppendText(root, "DecOutTourId", tours.DecOutTourId);
    xmlcodec::AppendText(root, "DecDisStrategyID", tours.DecDisStrategyID);
    // The element names come from the same constants that the reader uses, so a change to them
    // reaches both directions.
    xmlcodec::WriteTextList(root, xmlcodec::kDecDisTourIDList, xmlcodec::kDecDisTourID,
                            tours.DecDisTourIDs, xmlcodec::TextListForm::kCounted);
}

bool SpecDecDisTourListOperationCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    // This is a reference into the record, so the reads below fill cmd_ directly.
    KvDOMAIN::SpecDecDisTourIDList& tours = cmd_.SpecDecDisTourIDList;
    xmlcodec::ReadString(root, "DecStrategyID", tours.DecStrategyID);
    xmlcodec::ReadString(root, "DecOutStrategyID", tours.DecOutStrategyID);
    xmlcodec::ReadString(root, "DecOutTourId", tours.DecOutTourId);
    xmlcodec::ReadString(root, "DecDisStrategyID", tours.DecDisStrategyID);
    xmlcodec::ReadTextList(root, xmlcodec::kDecDisTourIDList, xmlcodec::kDecDisTourID,
                           tours.DecDisTourIDs);
    // Results of the single reads are not looked at: only a missing root makes the method give
    // false.
    return true;
}
