/*
 * Writes and reads the command that replaces display tours named by their identifiers. The fields
 * that locate the window come first, straight under the root, followed by the identifier list and
 * the two settings that go with it. The writer may end early, but the reader tries the later
 * elements in any case.
 */
#include "Signalling/Codec/ReplaceSpecDecDisTourListByIDCmdXML.h"

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"
#include "Signalling/Codec/XmlElements.h"

void ReplaceSpecDecDisTourListByIDCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    // A reference, so the record's tour data is written without a copy.
    const KvDOMAIN::SpecDecDisTourIDList& tours = cmd_.DisTourList;
    xmlcodec::AppendText(root, "DecStrategyID", tours.DecStrategyID);
    xmlcodec::AppendText(root, "DecOutStrategyID", tours.DecOutStrategyID);
    xmlcodec::AppendText(root, "DecOutTourId", tours.DecOutTourId);
    xmlcodec::AppendText(root, "DecDisStrategyID", tours.DecDisStrategyID);
    // Without identifiers there is nothing to replace, and no flags either.
    if (tours.DecDisTourIDs.empty()) return;
    // With two identifiers the body goes on with this list, "ReplaceAllDecDisTour" and
    // "CurDecDisTourID"; with none it has already ended after "DecDisStrategyID", even if cmd_ has
    // those two set.
    xmlcodec::WriteTextList(root, xmlcodec::kDecDisTourIDList, xmlcodec::kDecDisTourID,
                            tours.DecDisTourIDs, xmlcodec::TextListForm::kCounted);
    xmlcodec::AppendBool(root, "ReplaceAllDecDisTour", cmd_.ReplaceAllDecDisTour);
    xmlcodec::AppendText(root, "CurDecDisTourID", cmd_.CurDecDisTourID);
}

bool ReplaceSpecDecDisTourListByIDCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    KvDOMAIN::SpecDecDisTourIDList& tours = cmd_.DisTourList;
    xmlcodec::ReadString(root, "DecStrategyID", tours.DecStrategyID);
    xmlcodec::ReadString(root, "DecOutStrategyID", tours.DecOutStrategyID);
    xmlcodec::ReadString(root, "DecOutTourId", tours.DecOutTourId);
    xmlcodec::ReadString(root, "DecDisStrategyID", tours.DecDisStrategyID);
    // No early return here to match the writer's: a body without the list still reads on and
    // returns true.
    xmlcodec::ReadTextList(root, xmlcodec::kDecDisTourIDList, xmlcodec::kDecDisTourID,
                           tours.DecDisTourIDs);
    xmlcodec::ReadBool(root, "ReplaceAllDecDisTour", cmd_.ReplaceAllDecDisTour);
    xmlcodec::ReadString(root, "CurDecDisTourID", cmd_.CurDecDisTourID);
    return true;
}
