/*
 * Converts one asset answer between its record and XML: header, DeviceID and SumNum sit under the
 * root, and AssetXML handles the list entries.
 */
#include "Signalling/Codec/AssetResponseCmdXML.h"

#include "Signalling/Codec/AssetXML.h"
#include "Signalling/Codec/ListForm.h"

namespace {

constexpr char kAssetList[] = "AssetList";

}  // namespace

void AssetResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    // Written as the caller set it, not derived from the list's size.
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::WriteList<AssetXML>(root, kAssetList, cmd_.AssetList);
}

bool AssetResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    // Num is filled here on reading; BuildDocument does not write it from cmd_.
    xmlcodec::ReadCountedList<AssetXML>(root, kAssetList, cmd_.AssetList, cmd_.Num);
    return true;
}
