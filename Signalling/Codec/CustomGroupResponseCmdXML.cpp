/*
 * Converts one part of a custom-group answer to and from XML, with CustomGroupInfoXML handling
 * each entry and its nested lists. ReadDocument afterwards counts what the entries hold.
 */
#include "Signalling/Codec/CustomGroupResponseCmdXML.h"

#include "Signalling/Codec/CustomGroupInfoXML.h"
#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/ListNames.h"

void CustomGroupResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteList<CustomGroupInfoXML>(root, xmlcodec::kCustomGroupInfoList,
                                            cmd_.CustomGroupInfoList);
}

bool CustomGroupResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    if (!xmlcodec::ReadList<CustomGroupInfoXML>(root, xmlcodec::kCustomGroupInfoList,
                                                cmd_.CustomGroupInfoList)) {
        // When ReadList reports false the message still counts as read, and Num keeps its earlier
        // value.
        return true;
    }
    // The sender's total counts groups and cameras, so this part's count does too.
    int count = 0;
    for (const CustomGroupInfo& info : cmd_.CustomGroupInfoList) {
        // An entry with 3 groups and 2 cameras adds 5 and one with 4 cameras adds 4, so these two
        // entries give 9.
        count += static_cast<int>(info.Groups.size() + info.GroupCameras.size());
    }
    cmd_.Num = count;
    return true;
}
