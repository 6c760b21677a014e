/*
 * Converts a recording search between cmd_ and XML. The Has fields decide which optional
 * conditions are written; reading fills the values themselves and does not touch those fields.
 * Record types are numbers in the record but comma-joined words in the body, translated by the two
 * helpers through the shared word tables.
 */
#include "Signalling/Codec/RecordInfoQueryCmdXML.h"

#include <string>

#include "Signalling/Codec/BodyLimits.h"
#include "Signalling/Codec/ValueTables.h"
#include "Signalling/Codec/XmlElements.h"

namespace {

// The record-type words joined by ","; values without a word are left out entirely.
std::string JoinRecordTypes(const std::vector<int>& types) {
    std::string joined;
    for (int type : types) {
        const std::string word = RecordTypeToString(type);
        if (word.empty()) continue;
        // The comma depends on the text so far, not on the position, so a skipped first value
        // leaves no leading comma.
        if (!joined.empty()) joined += ',';
        joined += word;
    }
    return joined;
}

// Every piece between commas that is a record-type word, in order; others are dropped.
std::vector<int> SplitRecordTypes(const std::string& text) {
    std::vector<int> types;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // For the last piece comma is npos; the length is then larger than what is left, and
        // substr cuts it at the end of the text.
        const int type = StringToRecordType(text.substr(start, comma - start).c_str());
        if (type != -1) types.push_back(type);
        if (comma == std::string::npos) return types;
        // After a trailing comma start equals the text length, which substr accepts: the last
        // piece is empty and the loop ends.
        start = comma + 1;
    }
}

}  // namespace

void RecordInfoQueryCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    if (cmd_.HasStartTime) xmlcodec::AppendText(root, "StartTime", cmd_.StartTime);
    if (cmd_.HasEndTime) xmlcodec::AppendText(root, "EndTime", cmd_.EndTime);
    // Written without a condition, unlike the optional values around it.
    xmlcodec::AppendInt(root, "SearchTarget", cmd_.SearchTarget);
    if (cmd_.HasFilePath) xmlcodec::AppendText(root, "FilePath", cmd_.FilePath);
    if (cmd_.HasAddress) xmlcodec::AppendText(root, "Address", cmd_.Address);
    if (cmd_.HasSecrecy) xmlcodec::AppendInt(root, "Secrecy", cmd_.Secrecy);
    // An empty list writes no element, but a list whose values all lack a word still writes one,
    // with empty text.
    if (cmd_.HasType && !cmd_.Type.empty()) {
        xmlcodec::AppendText(root, "Type", JoinRecordTypes(cmd_.Type));
    }
    if (cmd_.HasRecorderID) xmlcodec::AppendChars(root, "RecorderID", cmd_.RecorderID);
}

bool RecordInfoQueryCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadLimitedString(root, "StartTime", kMaxQueryTimeLength, cmd_.StartTime);
    xmlcodec::ReadLimitedString(root, "EndTime", kMaxQueryTimeLength, cmd_.EndTime);
    xmlcodec::ReadInt(root, "SearchTarget", cmd_.SearchTarget);
    xmlcodec::ReadString(root, "FilePath", cmd_.FilePath);
    xmlcodec::ReadString(root, "Address", cmd_.Address);
    xmlcodec::ReadInt(root, "Secrecy", cmd_.Secrecy);
    const char* types = xmlcodec::ChildText(root, "Type");
    // The list is replaced as a whole, even by an empty one when no word is known; without text
    // the former list stays.
    if (types != nullptr) cmd_.Type = SplitRecordTypes(types);
    xmlcodec::ReadChars(root, "RecorderID", cmd_.RecorderID);
    return true;
}
