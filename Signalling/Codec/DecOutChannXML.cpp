/*
 * Converts one decoder output channel to and from child elements of Target. Plain fields go
 * through the typed helpers, while the resolutions form a nested list that both methods walk by
 * hand, because its items are bare integers and not records with an XML class of their own.
 */
#include "Signalling/Codec/DecOutChannXML.h"

#include "Signalling/Codec/XmlElements.h"

namespace {

constexpr char kResolutions[] = "SupportResolutionList";

}  // namespace

void DecOutChannXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "DecOutChannID", entry_.DecOutChannID);
    xmlcodec::AppendText(target, "Name", entry_.Name);
    xmlcodec::AppendChars(target, "DecoderID", entry_.DecoderID);
    xmlcodec::AppendInt(target, "ChannIndex", entry_.ChannIndex);
    xmlcodec::AppendInt(target, "DecOutType", entry_.DecOutType);
    const std::vector<int>& resolutions = entry_.SupportResolutionList;
    // An empty list is left out altogether, not written as an empty element.
    if (!resolutions.empty()) {
        // The size is handed over before the loop, which then adds exactly one Item per value.
        TiXmlElement* list = xmlcodec::AppendList(target, kResolutions, resolutions.size());
        for (int resolution : resolutions) xmlcodec::AppendInt(list, "Item", resolution);
    }
    xmlcodec::AppendText(target, "MonitorWallID", entry_.MonitorWallID);
    xmlcodec::AppendInt(target, "WallInnerIndex", entry_.WallInnerIndex);
}

bool DecOutChannXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "DecOutChannID", entry_.DecOutChannID);
    xmlcodec::ReadString(target, "Name", entry_.Name);
    xmlcodec::ReadChars(target, "DecoderID", entry_.DecoderID);
    xmlcodec::ReadInt(target, "ChannIndex", entry_.ChannIndex);
    xmlcodec::ReadInt(target, "DecOutType", entry_.DecOutType);
    TiXmlElement* list = xmlcodec::FirstChild(target, kResolutions);
    for (TiXmlElement* item = xmlcodec::FirstChild(list, "Item"); item != nullptr;
         item = xmlcodec::NextSibling(item, "Item")) {
        const char* text = xmlcodec::ElementText(item);
        // An item whose text is null is skipped, and values are appended to what entry_ already
        // holds: with an empty start, items 4, null and 7 yield 4 and 7.
        if (text != nullptr) entry_.SupportResolutionList.push_back(xmlcodec::TextToInt(text));
    }
    xmlcodec::ReadString(target, "MonitorWallID", entry_.MonitorWallID);
    xmlcodec::ReadInt(target, "WallInnerIndex", entry_.WallInnerIndex);
    return true;
}
