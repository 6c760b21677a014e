/*
 * Writes and reads one part of a camera or department catalog answer. BuildDocument puts the
 * common fields under the root and hands each record to WriteItem; ReadDocument walks the "Item"
 * elements and lets ReadItem fill a new record from each. Field and kFieldNames are shared by both
 * directions: the writer takes its element names from the table, and the reader uses the same
 * positions to pick out the children it found.
 */
#include "Signalling/Codec/DeviceDirInfoResponseCmdXML.h"

#include "Signalling/Codec/ListNames.h"
#include <charconv>
#include <string>
#include <string_view>

#include "Signalling/Codec/ValueTables.h"
#include "Signalling/Codec/XmlElements.h"

namespace {


// Six decimals as "%f" gives them, with a decimal point whatever the process locale; 0.0
// is written as an empty text, which is how the platform marks an unknown position.
void AppendCoordinate(TiXmlElement* item, const char* name, double value) {
    // Negative zero also compares equal and is written empty. A tiny value that is not zero, such
    // as 0.0000001, goes on and becomes "0.000000".
    if (value == 0.0) {
        xmlcodec::AppendText(item, name, "");
        return;
    }
    // The longest case is a sign, 309 digits before the point, the point and six decimals: 317
    // characters.
    char text[400];  // room for any double in fixed notation
    // to_chars puts no terminator after the digits, so the string is built from the range up to
    // result.ptr. A value of 116.3 becomes "116.300000".
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 6);
    xmlcodec::AppendText(item, name, std::string(text, result.ptr));
}

// The elements of an entry in the writer's order; "Info" holds "CameraType". EndTime and
// Secrecy are written but not taken from answers; the serial number is taken though it is
// never written.
enum Field {
    // The enumerators are positions in kFieldNames, so a new field must be added at the same place
    // in both. kFieldCount stays last because it serves as the number of names.
    kDeviceID, kName, kManufacturer, kModel, kOwner, kCivilCode, kBlock, kAddress, kParental,
    kParentID, kSafetyWay, kRegisterWay, kCertNum, kCertifiable, kErrorCode, kEndTime,
    kSecrecy, kIPAddress, kPort, kPassword, kInfo, kStatus, kLongitude, kLatitude,
    kCameraDescription, kEmergencyState, kNeedEmergency, kStreamType, kBeofflineHide,
    kCameraSerialNumber, kFieldCount
};

// Entry n names enumerator n: kPort is 18, and position 18 holds "Port". Too many names do not
// compile, but a name left out shifts the later ones and leaves an empty view at the end without
// any compile error.
constexpr std::string_view kFieldNames[kFieldCount] = {
    "DeviceID", "Name", "Manufacturer", "Model", "Owner", "CivilCode", "Block", "Address",
    "Parental", "ParentID", "SafetyWay", "RegisterWay", "CertNum", "Certifiable", "ErrorCode",
    "EndTime", "Secrecy", "IPAddress", "Port", "Password", "Info", "Status", "Longitude",
    "Latitude", "CameraDescription", "EmergencyState", "NeedEmergency", "StreamType",
    "BeofflineHide", "CameraSerialNumber",
};

// Stops the build when the enumeration outgrows the finder's capacity.
static_assert(kFieldCount <= xmlcodec::ChildFinder::kMaxNames, "every name has its slot");

// The names are literals, so each view ends at a terminator.
const char* NameOf(Field field) { return kFieldNames[field].data(); }

// The order of the calls is the order of the elements in the text, so moving a line changes the
// message.
void WriteItem(TiXmlElement* item, const CatalogItem& entry) {
    xmlcodec::AppendChars(item, NameOf(kDeviceID), entry.DeviceID);
    xmlcodec::AppendText(item, NameOf(kName), entry.Name);
    xmlcodec::AppendText(item, NameOf(kManufacturer), entry.Manufacturer);
    xmlcodec::AppendText(item, NameOf(kModel), entry.Model);
    xmlcodec::AppendText(item, NameOf(kOwner), entry.Owner);
    xmlcodec::AppendText(item, NameOf(kCivilCode), entry.CivilCode);
    xmlcodec::AppendText(item, NameOf(kBlock), entry.Block);
    xmlcodec::AppendText(item, NameOf(kAddress), entry.Address);
    xmlcodec::AppendBool(item, NameOf(kParental), entry.Parental);
    xmlcodec::AppendChars(item, NameOf(kParentID), entry.ParentID);
    xmlcodec::AppendInt(item, NameOf(kSafetyWay), entry.SafetyWay);
    xmlcodec::AppendInt(item, NameOf(kRegisterWay), entry.RegisterWay);
    xmlcodec::AppendText(item, NameOf(kCertNum), entry.CertNum);
    xmlcodec::AppendInt(item, NameOf(kCertifiable), entry.Certifiable);
    xmlcodec::AppendInt(item, NameOf(kErrorCode), entry.ErrorCode);
    xmlcodec::AppendText(item, NameOf(kEndTime), entry.EndTime);
    xmlcodec::AppendInt(item, NameOf(kSecrecy), entry.Secrecy);
    xmlcodec::AppendText(item, NameOf(kIPAddress), entry.IPAddress);
    xmlcodec::AppendInt(item, NameOf(kPort), entry.Port);
    xmlcodec::AppendText(item, NameOf(kPassword), entry.Password);
    // The extra level exists only for cameras; a department entry gets no "Info" element at all.
    if (entry.IsCamera) {
        TiXmlElement* info = xmlcodec::AppendElement(item, NameOf(kInfo));
        xmlcodec::AppendInt(info, "CameraType", entry.CameraType);
    }
    // The state is written as a word from the value tables, and ReadItem turns it back with
    // StringToOnOff.
    xmlcodec::AppendText(item, NameOf(kStatus), OnOffToString(entry.Status));
    AppendCoordinate(item, NameOf(kLongitude), entry.Longitude);
    AppendCoordinate(item, NameOf(kLatitude), entry.Latitude);
    xmlcodec::AppendText(item, NameOf(kCameraDescription), entry.CameraDescription);
    xmlcodec::AppendInt(item, NameOf(kEmergencyState), entry.EmergencyState);
    xmlcodec::AppendBool(item, NameOf(kNeedEmergency), entry.NeedEmergency);
    xmlcodec::AppendInt(item, NameOf(kStreamType), entry.StreamType);
    xmlcodec::AppendBool(item, NameOf(kBeofflineHide), entry.BeofflineHide);
}

void TakeCoordinate(const TiXmlElement* element, double& value) {
    // Without a text the value stays as it was, so a coordinate missing from the answer keeps the
    // record's preset.
    const char* text = xmlcodec::ElementText(element);
    if (text != nullptr) value = xmlcodec::TextToDouble(text);
}

// Catalogs are long: the entry's children are found in one pass.
void ReadItem(TiXmlElement* item, CatalogItem& entry) {
    // One search serves all the lookups below, which are made by enumerator and so do not depend
    // on the order of the elements in the entry.
    const xmlcodec::ChildFinder found(item, kFieldNames, kFieldCount);
    xmlcodec::TakeChars(found[kDeviceID], entry.DeviceID);
    xmlcodec::TakeString(found[kName], entry.Name);
    xmlcodec::TakeString(found[kManufacturer], entry.Manufacturer);
    xmlcodec::TakeString(found[kModel], entry.Model);
    xmlcodec::TakeString(found[kOwner], entry.Owner);
    xmlcodec::TakeString(found[kCivilCode], entry.CivilCode);
    xmlcodec::TakeString(found[kBlock], entry.Block);
    xmlcodec::TakeString(found[kAddress], entry.Address);
    xmlcodec::TakeBool(found[kParental], entry.Parental);
    xmlcodec::TakeChars(found[kParentID], entry.ParentID);
    xmlcodec::TakeInt(found[kSafetyWay], entry.SafetyWay);
    xmlcodec::TakeInt(found[kRegisterWay], entry.RegisterWay);
    xmlcodec::TakeString(found[kCertNum], entry.CertNum);
    xmlcodec::TakeInt(found[kCertifiable], entry.Certifiable);
    xmlcodec::TakeInt(found[kErrorCode], entry.ErrorCode);
    xmlcodec::TakeString(found[kIPAddress], entry.IPAddress);
    xmlcodec::TakeInt(found[kPort], entry.Port);
    xmlcodec::TakeString(found[kPassword], entry.Password);
    // "CameraType" sits one level deeper than the children the finder looked for, so it needs a
    // lookup of its own under "Info".
    xmlcodec::ReadInt(found[kInfo], "CameraType", entry.CameraType);
    const char* status = xmlcodec::ElementText(found[kStatus]);
    // StringToOnOff is called only when there is a text; otherwise the record keeps the state it
    // had.
    if (status != nullptr) entry.Status = StringToOnOff(status);
    TakeCoordinate(found[kLongitude], entry.Longitude);
    TakeCoordinate(found[kLatitude], entry.Latitude);
    xmlcodec::TakeString(found[kCameraDescription], entry.CameraDescription);
    xmlcodec::TakeInt(found[kEmergencyState], entry.EmergencyState);
    xmlcodec::TakeBool(found[kNeedEmergency], entry.NeedEmergency);
    xmlcodec::TakeInt(found[kStreamType], entry.StreamType);
    xmlcodec::TakeBool(found[kBeofflineHide], entry.BeofflineHide);
    xmlcodec::TakeString(found[kCameraSerialNumber], entry.CameraSerialNumber);
}

}  // namespace

void DeviceDirInfoResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    // The list is given the number of entries in this part, while SumNum above comes from the
    // record. A part holding 50 entries of a total of 120 passes 50 here and writes 120 there.
    TiXmlElement* list = xmlcodec::AppendList(root, xmlcodec::kDeviceList, cmd_.DeviceList.size());
    for (const CatalogItem& entry : cmd_.DeviceList) {
        WriteItem(xmlcodec::AppendElement(list, "Item"), entry);
    }
}

bool DeviceDirInfoResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    TiXmlElement* list = xmlcodec::FirstChild(root, xmlcodec::kDeviceList);
    // An answer without a list still counts as read; the header fields are kept, and Num and
    // DeviceList stay as they were.
    if (list == nullptr) return true;
    for (TiXmlElement* item = xmlcodec::FirstChild(list, "Item"); item != nullptr;
         item = xmlcodec::NextSibling(item, "Item")) {
        // The record is created in the list first and filled in place, so no finished entry has to
        // be copied. The reference from back() is used up before the next entry is added.
        cmd_.DeviceList.emplace_back();
        ReadItem(item, cmd_.DeviceList.back());
    }
    // Num is counted from the list itself and not taken from the text: three "Item" elements read
    // into an empty list give 3. Entries already in the list before the call are counted too.
    cmd_.Num = static_cast<int>(cmd_.DeviceList.size());
    return true;
}
