/*
 * Turns a catalogue query into the XML messages that answer it. LoadText picks the generated text
 * or a fixture file and lets AddExtras merge in generated items; BuildAnswer then parses the
 * result, filters and counts its items and splits them into parts by the layout of the command.
 * DeviceName and DeviceStatuses read the camera catalogue through the same LoadText, and AddExtras
 * itself calls DeviceName for record queries. Uploaded marks and online changes live in memory,
 * each behind its own mutex.
 */
#include "Testing/Platform/CatalogueStore.h"

#include <tinyxml.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "Testing/Platform/CatalogueGenerator.h"
#include "Testing/Platform/ManscdpText.h"
#include "Testing/Platform/RecordSearchTarget.h"

namespace kvtest {
namespace {

// kRecordFiles selects by device, search target and time, kRecordMarks by camera alone.
// CollectUnits applies the filter to flat lists only, so it would have no effect on a layout with
// inner lists.
enum class Filter { kNone, kRecordFiles, kRecordMarks };

// How a platform lays out and splits each catalogue answer.
struct Layout {
    const char* cmdType;
    const char* list;      // list element below the root; "" for single-message answers
    const char* inner[2];  // lists inside each list Item (groups, scenes); null for flat lists
    int partSize;          // items per part; 0 sends all items in one part
    bool keepEmptyList;    // an empty catalogue still carries its list element with Num 0
    Filter filter;
};

// Part sizes follow what the client itself uses when it answers the same catalogues.
constexpr Layout kLayouts[] = {
    {"CameraList", "DeviceList", {nullptr, nullptr}, 100, true, Filter::kNone},
    {"DepartmentList", "DeviceList", {nullptr, nullptr}, 50, true, Filter::kNone},
    {"PrivilegeCatalog", "PrivilegeList", {nullptr, nullptr}, 1000, true, Filter::kNone},
    {"MonitorWallList", "MonitorWallList", {nullptr, nullptr}, 100, false, Filter::kNone},
    {"AssetCatalog", "AssetList", {nullptr, nullptr}, 100, false, Filter::kNone},
    {"CustomGroupCatalog",
     "CustomGroupInfoList",
     {"CustomGroupList", "CustomGroupCameraList"},
     100,
     false,
     Filter::kNone},
    {"CustomGroupTemp",
     "CustomGroupInfoList",
     {"CustomGroupList", "CustomGroupCameraList"},
     100,
     true,
     Filter::kNone},
    {"SceneCatalog", "SceneInfoList", {"Scene", "SceneCameraList"}, 100, false, Filter::kNone},
    {"CustomGroupTempCatalog", "GroupTempList", {nullptr, nullptr}, 0, true, Filter::kNone},
    {"DecOutChannCatalog", "DeviceList", {nullptr, nullptr}, 0, true, Filter::kNone},
    {"DecStrategyCatalog", "DecStrategyList", {nullptr, nullptr}, 1, false, Filter::kNone},
    {"RecordInfo", "RecordList", {nullptr, nullptr}, 50, true, Filter::kRecordFiles},
    {"RecordMark", "RecordMarkList", {nullptr, nullptr}, 100, false, Filter::kRecordMarks},
};

// For commands outside the table. The empty list name makes BuildAnswer send the whole document as
// one message, whatever its size and without setting SumNum.
constexpr Layout kSingleMessage = {"", "", {nullptr, nullptr}, 0, false, Filter::kNone};

const Layout& FindLayout(const std::string& cmdType) {
    for (const Layout& layout : kLayouts) {
        if (cmdType == layout.cmdType) {
            return layout;
        }
    }
    return kSingleMessage;
}

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    *text = content.str();
    return true;
}

std::string ChildText(const TiXmlElement& item, const char* name) {
    const TiXmlElement* child = item.FirstChildElement(name);
    return child != nullptr && child->GetText() != nullptr ? child->GetText() : "";
}

// Record times as "YYYY-MM-DD HH:MM:SS", whichever separator the sender used.
std::string NormalTime(std::string text) {
    for (char& c : text) {
        // A blank sorts before 'T', so texts with different separators would compare wrongly
        // within one day.
        if (c == 'T') {
            c = ' ';
        }
    }
    return text;
}

// An empty field in the query sets no condition. Recordings are chosen by overlap with the asked
// span, not by lying inside it.
bool Keeps(const Layout& layout, const CatalogueQuery& query, const TiXmlElement& item) {
    switch (layout.filter) {
        case Filter::kNone:
            return true;
        case Filter::kRecordMarks:
            return query.deviceId.empty() || ChildText(item, "CameraId") == query.deviceId;
        case Filter::kRecordFiles:
            break;
    }
    if (!query.deviceId.empty() && ChildText(item, "DeviceID") != query.deviceId) {
        return false;
    }
    if (!RecordSearchTargetMatches(query.searchTarget, ChildText(item, "SearchTarget"))) {
        return false;
    }
    const std::string start = NormalTime(query.startTime);
    const std::string end = NormalTime(query.endTime);
    const std::string itemStart = NormalTime(ChildText(item, "StartTime"));
    const std::string itemEnd = NormalTime(ChildText(item, "EndTime"));
    // Texts of one fixed shape compare in time order.
    if (!end.empty() && !itemStart.empty() && itemStart > end) {
        return false;
    }
    // Touching counts as overlap: a recording from 09:30:00 to 10:00:00 is kept for a search that
    // starts at 10:00:00. A missing time on either side passes the test.
    return start.empty() || itemEnd.empty() || itemEnd >= start;
}

// One item to send. It points into the parsed document and owns nothing, so that document must
// outlive the units and keep these items in place.
struct Unit {
    int kind;                  // index into Layout::inner for nested lists
    const TiXmlElement* item;  // in the fixture's document
    std::size_t bytes;         // printed size; 0 when parts are not bounded by size
};

std::size_t PrintedSize(const TiXmlElement& item) {
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    item.Accept(&printer);
    return printer.Size();
}

// Flattens the catalogue into sending order. With inner lists, each outer Item gives its entries
// of kind 0, then those of kind 1: an Item with 2 and 3 entries followed by one with a single
// entry of kind 0 yields the kinds 0 0 1 1 1 0, which BuildAnswer cuts into parts of 2, 3 and 1.
std::vector<Unit> CollectUnits(const Layout& layout, const CatalogueQuery& query,
                               const TiXmlElement* list, bool measure) {
    std::vector<Unit> units;
    if (list == nullptr) {
        return units;
    }
    const auto add = [&](int kind, const TiXmlElement* item) {
        units.push_back({kind, item, measure ? PrintedSize(*item) : 0});
    };
    for (const TiXmlElement* item = list->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item")) {
        if (layout.inner[0] == nullptr) {
            if (Keeps(layout, query, *item)) {
                add(0, item);
            }
            continue;
        }
        for (int kind = 0; kind < 2; ++kind) {
            const TiXmlElement* inner = item->FirstChildElement(layout.inner[kind]);
            for (const TiXmlElement* entry = inner ? inner->FirstChildElement("Item") : nullptr;
                 entry != nullptr; entry = entry->NextSiblingElement("Item")) {
                add(kind, entry);
            }
        }
    }
    return units;
}

// The document with its list emptied, made without copying the list's items.
void CopySkeleton(const TiXmlDocument& document, const char* listName, TiXmlDocument* skeleton) {
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlNode* node = document.FirstChild(); node != nullptr;
         node = node->NextSibling()) {
        if (node != root) {
            skeleton->InsertEndChild(*node);
            continue;
        }
        // Built from the name alone, since copying the root would also clone every item in its
        // list.
        TiXmlElement copy(root->Value());
        bool hasList = false;
        for (const TiXmlNode* child = root->FirstChild(); child != nullptr;
             child = child->NextSibling()) {
            const TiXmlElement* element = child->ToElement();
            if (element != nullptr && std::strcmp(element->Value(), listName) == 0 && !hasList) {
                copy.InsertEndChild(TiXmlElement(listName));
                hasList = true;
            } else {
                copy.InsertEndChild(*child);
            }
        }
        // A document without the list gets an empty one, so the code that fills or removes it
        // needs no null test.
        if (!hasList) {
            copy.InsertEndChild(TiXmlElement(listName));
        }
        skeleton->InsertEndChild(copy);
    }
}

// Works on its own copy of the skeleton, whose list stays empty for the next part. With inner
// lists count must be at least 1, as the first unit decides the kind of the whole part.
std::string BuildPart(const TiXmlDocument& skeleton, const Layout& layout,
                      const std::vector<Unit>& units, std::size_t first, std::size_t count) {
    TiXmlDocument part(skeleton);
    TiXmlElement* list = part.RootElement()->FirstChildElement(layout.list);
    if (layout.inner[0] == nullptr) {
        for (std::size_t i = first; i < first + count; ++i) {
            list->InsertEndChild(*units[i].item);
        }
        // Num counts this part, while the SumNum already in the skeleton is the total: 120
        // departments in parts of 50 give Num 50, 50 and 20 with SumNum 120 in each.
        list->SetAttribute("Num", static_cast<int>(count));
        return PrintOneLine(part);
    }
    // Each part of a nested catalogue is one entry holding one kind of item.
    TiXmlElement* entry = list->InsertEndChild(TiXmlElement("Item"))->ToElement();
    TiXmlElement* inner =
        entry->InsertEndChild(TiXmlElement(layout.inner[units[first].kind]))->ToElement();
    for (std::size_t i = first; i < first + count; ++i) {
        inner->InsertEndChild(*units[i].item);
    }
    inner->SetAttribute("Num", static_cast<int>(count));
    list->SetAttribute("Num", 1);
    return PrintOneLine(part);
}

}  // namespace

// A negative count means nothing is generated and the fixtures answer. With 0 the text is an empty
// but complete catalogue and still takes the place of the fixture.
CatalogueStore::CatalogueStore(std::string folder, int partSize, int generatedCameras,
                               std::string platformId, int generatedRecords)
    : folder_(std::move(folder)), partSize_(partSize), generatedCount_(generatedCameras) {
    if (generatedCameras >= 0) {
        generatedCameras_ = CatalogueGenerator::Cameras(generatedCameras, platformId);
    }
    if (generatedRecords >= 0) {
        generatedRecords_ = CatalogueGenerator::Records(
            generatedRecords, CatalogueGenerator::kRecordCamera, CatalogueGenerator::kRecordDay);
    }
}

// Returns the number of marks added, 0 for another operation and -1 for a body that is not XML.
// Marks are kept as printed text because their document ends with this call; BuildAnswer parses
// them again. A mark uploaded twice is listed twice.
int CatalogueStore::AddRecordMarks(const std::string& uploadBody) {
    TiXmlDocument document;
    document.Parse(uploadBody.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || root == nullptr) {
        return -1;
    }
    // Only an upload (OperateType 2) adds; a deletion leaves the marks as they are.
    const TiXmlElement* operation = root->FirstChildElement("OperateType");
    if (operation == nullptr || operation->GetText() == nullptr ||
        std::string(operation->GetText()) != "2") {
        return 0;
    }
    const TiXmlElement* list = root->FirstChildElement("RecordMarkList");
    int added = 0;
    // Held over the whole loop, so a concurrent answer sees either none or all of one upload.
    std::lock_guard<std::mutex> guard(marksLock_);
    for (const TiXmlElement* item = list ? list->FirstChildElement("Item") : nullptr;
         item != nullptr; item = item->NextSiblingElement("Item")) {
        TiXmlPrinter printer;
        printer.SetIndent("");
        printer.SetLineBreak("");
        item->Accept(&printer);
        uploadedMarks_.push_back(printer.CStr());
        ++added;
    }
    return added;
}

// Prefers a fixture made for the device, such as RecordInfo_34020000001310000001.xml, over the
// general RecordInfo.xml. The general path comes back without a check that the file exists;
// callers learn that on opening it.
std::string CatalogueStore::FixturePath(const CatalogueQuery& query) const {
    if (!IsPlainName(query.cmdType)) {
        return std::string();
    }
    if (IsPlainName(query.deviceId)) {
        const std::string specific = folder_ + "/" + query.cmdType + "_" + query.deviceId + ".xml";
        if (std::ifstream(specific)) {
            return specific;
        }
    }
    return folder_ + "/" + query.cmdType + ".xml";
}

// Keeps to the order of LoadText but asks without a device, so a fixture made for a single device
// does not make the command count as answered.
bool CatalogueStore::Answers(const std::string& cmdType) const {
    if (cmdType == "CameraList" && !generatedCameras_.empty()) {
        return true;
    }
    if (cmdType == "RecordInfo" && !generatedRecords_.empty()) {
        return true;
    }
    CatalogueQuery query;
    query.cmdType = cmdType;
    const std::string path = FixturePath(query);
    return !path.empty() && static_cast<bool>(std::ifstream(path));
}

bool CatalogueStore::LoadText(const CatalogueQuery& query, std::string* text,
                              std::string* error) const {
    if (query.cmdType == "CameraList" && !generatedCameras_.empty()) {
        *text = generatedCameras_;
    } else if (query.cmdType == "RecordInfo" && !generatedRecords_.empty()) {
        *text = generatedRecords_;
    } else {
        const std::string path = FixturePath(query);
        if (path.empty() || !ReadFile(path, text)) {
            *error = "no fixture answers " + query.cmdType;
            return false;
        }
    }
    AddExtras(query, text);
    return true;
}

// Leaves the text as it is when nothing applies or it cannot be parsed; BuildAnswer then reports
// the parse error.
void CatalogueStore::AddExtras(const CatalogueQuery& query, std::string* text) const {
    std::string items;
    const char* list = nullptr;
    if (query.cmdType == "CameraList" && extras_.fullRightCameras > 0) {
        list = "DeviceList";
        items = CatalogueGenerator::FullRightCameraItems(extras_.fullRightCameras);
    } else if (query.cmdType == "DepartmentList" && extras_.fullRightCameras > 0) {
        list = "DeviceList";
        items = CatalogueGenerator::FullRightDepartmentItem();
    } else if (query.cmdType == "PrivilegeCatalog") {
        list = "PrivilegeList";
        std::vector<std::string> ids;
        for (int i = 0; i < extras_.fullRightCameras; ++i) {
            ids.push_back(CatalogueGenerator::FullRightCameraId(i));
        }
        for (int i = 0; extras_.generatedCameraRights && i < generatedCount_; ++i) {
            ids.push_back(CatalogueGenerator::CameraId(i));
        }
        items = CatalogueGenerator::FullRightItems(ids);
    } else if (query.cmdType == "RecordInfo" && extras_.recentRecordDays > 0 &&
               !query.deviceId.empty()) {
        // This goes back into LoadText, but with CameraList, whose branch here does not ask for a
        // name, so the recursion stops after one step. A camera missing from the catalogue gets no
        // recordings.
        const std::string name = DeviceName(query.deviceId);
        if (!name.empty()) {
            list = "RecordList";
            items = CatalogueGenerator::RecentRecordItems(query.deviceId, name,
                                                          extras_.recentRecordDays,
                                                          static_cast<long long>(std::time(nullptr)));
        }
    }
    if (list == nullptr || items.empty()) {
        return;
    }
    TiXmlDocument document;
    document.Parse(text->c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlElement* root = document.RootElement();
    TiXmlDocument added;
    // The items have no common parent, and an XML document needs a single root, hence the List
    // wrapper; only its children are taken over below.
    added.Parse(("<List>" + items + "</List>").c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error() || root == nullptr || added.RootElement() == nullptr) {
        return;
    }
    TiXmlElement* target = EnsureElement(root, list);
    for (const TiXmlElement* item = added.RootElement()->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item")) {
        target->InsertEndChild(*item);
    }
    RemoveComments(&document);
    *text = PrintOneLine(document);
}

namespace {

// Each camera Item of a camera catalogue text.
template <typename Visit>
void ForEachCamera(const std::string& text, Visit visit) {
    // The visitor returns false to stop the walk. The items belong to this local document, so a
    // visitor must copy what it wants to keep.
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* list = root != nullptr ? root->FirstChildElement("DeviceList") : nullptr;
    for (const TiXmlElement* item = list != nullptr ? list->FirstChildElement("Item") : nullptr;
         item != nullptr; item = item->NextSiblingElement("Item")) {
        const TiXmlElement* id = item->FirstChildElement("DeviceID");
        if (id != nullptr && id->GetText() != nullptr && !visit(id->GetText(), *item)) {
            return;
        }
    }
}

}  // namespace

std::string CatalogueStore::DeviceName(const std::string& deviceId) const {
    CatalogueQuery query;
    query.cmdType = "CameraList";
    std::string text;
    std::string error;
    std::string name;
    if (LoadText(query, &text, &error)) {
        ForEachCamera(text, [&](const std::string& id, const TiXmlElement& item) {
            if (id != deviceId) return true;
            name = ChildText(item, "Name");
            return false;
        });
    }
    return name;
}

// A state set by SetDeviceOnline wins over the catalogue's Status; without one, just the exact
// text ON counts as online.
std::vector<std::pair<std::string, bool>> CatalogueStore::DeviceStatuses() const {
    CatalogueQuery query;
    query.cmdType = "CameraList";
    std::string text;
    std::string error;
    std::vector<std::pair<std::string, bool>> statuses;
    if (!LoadText(query, &text, &error)) {
        return statuses;
    }
    // Taken after the catalogue is loaded, so file reading does not hold up SetDeviceOnline, and
    // kept over the walk so the states come from one moment.
    std::lock_guard<std::mutex> guard(statusLock_);
    ForEachCamera(text, [&](const std::string& id, const TiXmlElement& item) {
        const auto changed = onlineChanges_.find(id);
        statuses.emplace_back(id, changed != onlineChanges_.end() ? changed->second
                                                                  : ChildText(item, "Status") == "ON");
        return true;
    });
    return statuses;
}

// The latest state replaces an earlier one. An identifier outside the catalogue is stored too, but
// DeviceStatuses does not list it.
void CatalogueStore::SetDeviceOnline(const std::string& deviceId, bool online) {
    std::lock_guard<std::mutex> guard(statusLock_);
    onlineChanges_[deviceId] = online;
}

// The steps depend on their order: marks are merged before the units are collected, and SumNum is
// set before the skeleton is copied, so that each part carries it. On failure parts is left
// untouched. A maxPartBytes of 0 sets no byte limit.
bool CatalogueStore::BuildAnswer(const CatalogueQuery& query, std::size_t maxPartBytes,
                                 std::vector<std::string>* parts, std::string* error) const {
    std::string text;
    if (!LoadText(query, &text, error)) {
        return false;
    }
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    RemoveComments(&document);
    TiXmlElement* root = document.RootElement();
    if (document.Error() || root == nullptr) {
        *error = "the fixture of " + query.cmdType + " is not XML: " + document.ErrorDesc();
        return false;
    }
    const Layout& layout = FindLayout(query.cmdType);
    SetElementText(root, "SN", std::to_string(query.sn));
    // Lets one general fixture answer for different cameras. This changes the header alone; the
    // items are still matched by their own DeviceID.
    if (layout.filter == Filter::kRecordFiles && !query.deviceId.empty()) {
        SetElementText(root, "DeviceID", query.deviceId);
    }
    parts->clear();
    if (layout.list[0] == '\0') {
        parts->push_back(PrintOneLine(document));
        return true;
    }

    // Uploaded marks join the fixture's list here, so they are filtered, counted and split just
    // like the marks from the file.
    if (layout.filter == Filter::kRecordMarks) {
        TiXmlElement* marks = root->FirstChildElement(layout.list);
        if (marks == nullptr) {
            marks = root->InsertEndChild(TiXmlElement(layout.list))->ToElement();
        }
        std::lock_guard<std::mutex> guard(marksLock_);
        for (const std::string& printed : uploadedMarks_) {
            TiXmlDocument item;
            item.Parse(printed.c_str(), nullptr, TIXML_ENCODING_UTF8);
            if (!item.Error() && item.RootElement() != nullptr) {
                marks->InsertEndChild(*item.RootElement());
            }
        }
    }
    const TiXmlElement* list = root->FirstChildElement(layout.list);
    const std::vector<Unit> units = CollectUnits(layout, query, list, maxPartBytes > 0);
    // The total after filtering; with inner lists it counts the entries and not the outer Items.
    // The units still point into this document, but TinyXML links its nodes, so adding one does
    // not move them.
    SetElementText(root, "SumNum", std::to_string(units.size()));
    TiXmlDocument skeleton;
    CopySkeleton(document, layout.list, &skeleton);
    // An empty result still goes out as one message, so the query gets an answer.
    if (units.empty()) {
        TiXmlElement* empty = skeleton.RootElement()->FirstChildElement(layout.list);
        if (layout.keepEmptyList) {
            empty->SetAttribute("Num", 0);
        } else {
            skeleton.RootElement()->RemoveChild(empty);
        }
        parts->push_back(PrintOneLine(skeleton));
        return true;
    }

    // A part size given to the constructor overrides every layout that has a list, even those that
    // otherwise send everything in one part.
    const std::size_t partSize =
        static_cast<std::size_t>(partSize_ > 0 ? partSize_ : layout.partSize);
    std::size_t first = 0;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::size_t count = i - first;
        // A part closes before unit i when it has reached its size, when the kind changes or when
        // unit i would pass the byte limit. With a limit of 1000, items of 400, 500 and 300 bytes
        // give a part of two and then one. The test for count > 0 lets an item above the limit go
        // out alone. The limit covers the items only; the skeleton comes on top.
        const bool full =
            count > 0 &&
            ((partSize > 0 && count == partSize) || units[i].kind != units[first].kind ||
             (maxPartBytes > 0 && bytes + units[i].bytes > maxPartBytes));
        if (full) {
            parts->push_back(BuildPart(skeleton, layout, units, first, count));
            first = i;
            bytes = 0;
        }
        bytes += units[i].bytes;
    }
    // The loop closes a part only when another unit follows, so the last part is still open here
    // and holds at least one unit.
    parts->push_back(BuildPart(skeleton, layout, units, first, units.size() - first));
    return true;
}

}  // namespace kvtest
