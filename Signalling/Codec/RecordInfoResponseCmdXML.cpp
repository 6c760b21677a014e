#include "Signalling/Codec/RecordInfoResponseCmdXML.h"

#include <climits>
#include <cstring>

#include "Common/Technic/TimeText.h"
#include "Signalling/Codec/ValueTables.h"
#include "Signalling/Codec/XmlElements.h"

namespace {

constexpr char kRecordList[] = "RecordList";
// Longer end times are taken as no time at all.
constexpr size_t kMaxEndTimeLength = 64;
// A size the field cannot hold as it was sent: never wrapped or cut into another size.
constexpr int kUnknownSize = -1;

void WriteFile(TiXmlElement* item, const KvDOMAIN::RecordInfo& file) {
    xmlcodec::AppendChars(item, "DeviceID", file.DeviceID);
    xmlcodec::AppendText(item, "Name", file.Name);
    xmlcodec::AppendInt(item, "SearchTarget", file.SearchTarget);
    if (!file.FilePath.empty()) xmlcodec::AppendText(item, "FilePath", file.FilePath);
    if (!file.Address.empty()) xmlcodec::AppendText(item, "Address", file.Address);
    xmlcodec::AppendText(item, "StartTime", FormatTimeText(file.StartTime));
    xmlcodec::AppendText(item, "EndTime", FormatTimeText(file.EndTime));
    xmlcodec::AppendInt(item, "Secrecy", file.Secrecy);
    xmlcodec::AppendInt(item, "Type", file.Type);
    if (file.RecorderID[0] != '\0') xmlcodec::AppendChars(item, "RecorderID", file.RecorderID);
    xmlcodec::AppendInt(item, "Size", file.Size);
}

// A text that does not split into the six fields leaves the time as it was.
void ReadTime(const char* text, HLV_DATA_TYPE::HLV_TIME& time) {
    if (text != nullptr) ParseTimeText(text, time);
}

KvDOMAIN::RecordInfo ReadFile(TiXmlElement* item) {
    KvDOMAIN::RecordInfo file;
    xmlcodec::ReadChars(item, "DeviceID", file.DeviceID);
    xmlcodec::ReadString(item, "Name", file.Name);
    xmlcodec::ReadInt(item, "SearchTarget", file.SearchTarget);
    xmlcodec::ReadString(item, "FilePath", file.FilePath);
    xmlcodec::ReadString(item, "Address", file.Address);
    ReadTime(xmlcodec::ChildText(item, "StartTime"), file.StartTime);
    const char* end = xmlcodec::ChildText(item, "EndTime");
    if (end != nullptr && strnlen(end, kMaxEndTimeLength + 1) <= kMaxEndTimeLength) {
        ReadTime(end, file.EndTime);
    }
    xmlcodec::ReadInt(item, "Secrecy", file.Secrecy);
    xmlcodec::ReadInt(item, "Type", file.Type);
    xmlcodec::ReadChars(item, "RecorderID", file.RecorderID);
    // Read whole: a negative size, or one beyond what the field holds, is no size at all.
    long size = 0;
    if (xmlcodec::ReadLong(item, "Size", size))
        file.Size = size >= 0 && size <= INT_MAX ? static_cast<int>(size) : kUnknownSize;
    return file;
}

}  // namespace

void RecordInfoResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendText(root, "Result", ResultToString(cmd_.Result));
    xmlcodec::AppendInt(root, "Num", cmd_.Num);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    // Written also when empty: an answer without files says so with "Num" "0".
    TiXmlElement* list = xmlcodec::AppendList(root, kRecordList, cmd_.RecordList.size());
    for (const KvDOMAIN::RecordInfo& file : cmd_.RecordList) {
        WriteFile(xmlcodec::AppendElement(list, "Item"), file);
    }
}

bool RecordInfoResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    const char* result = xmlcodec::ChildText(root, "Result");
    if (result != nullptr) cmd_.Result = StringToResult(result);
    xmlcodec::ReadInt(root, "Num", cmd_.Num);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    TiXmlElement* list = xmlcodec::FirstChild(root, kRecordList);
    for (TiXmlElement* item = xmlcodec::FirstChild(list, "Item"); item != nullptr;
         item = xmlcodec::NextSibling(item, "Item")) {
        cmd_.RecordList.push_back(ReadFile(item));
    }
    return true;
}
