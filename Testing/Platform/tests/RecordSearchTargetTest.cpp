// Record searches name where to look (SearchTarget 0 the front-end device, 1 the storage
// servers, none both): the store answers with the fixture's files of that target only.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "Testing/Platform/CatalogueStore.h"
#include "Testing/Platform/ManscdpText.h"

using namespace kvtest;

namespace record_search_target_test {

const std::string kRecordFixtures = KV_TEST_PLATFORM_DATA "/fixtures";

// The entries of the answer's RecordList, and the total it announces.
void CountRecords(const std::string& body, int* items, int* sumNum) {
    *items = 0;
    *sumNum = std::atoi(ManscdpChildText(body, "SumNum").c_str());
    TiXmlDocument document;
    document.Parse(body.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = document.RootElement();
    // A fatal assertion needs a function returning void, hence the output pointers. It leaves only
    // this function, so the caller goes on with items at 0.
    ASSERT_NE(root, nullptr) << body;
    const TiXmlElement* list = root->FirstChildElement("RecordList");
    // An answer without a RecordList is not an error here: it counts as zero items.
    if (list == nullptr) return;
    for (const TiXmlElement* item = list->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item"))
        ++*items;
}

}  // namespace record_search_target_test

using namespace record_search_target_test;

TEST(RecordSearchTarget, RecordSearchesFindTheFilesOfTheirTarget) {
    const CatalogueStore store(kRecordFixtures);
    struct Case {
        const char* device;
        const char* day;
        const char* target;  // "" names none
        int records;
    };
    // Each device and day is asked with both targets, so a store that ignored the target would
    // fail the rows expecting 0. The last row names no target and still finds the file that target
    // 1 finds.
    const Case cases[] = {
        {"34020000001310000001", "2013-05-07", "0", 2},
        {"34020000001310000001", "2013-05-07", "1", 0},
        {"34020000001320000001", "2013-05-09", "1", 1},
        {"34020000001320000001", "2013-05-09", "0", 0},
        {"34020000001320000001", "2013-05-09", "", 1},
    };
    for (const Case& test : cases) {
        CatalogueQuery query;
        query.cmdType = "RecordInfo";
        query.sn = 31;
        query.deviceId = test.device;
        // The range spans the whole day, which leaves the target as the only thing that can
        // exclude a file.
        query.startTime = std::string(test.day) + "T00:00:00";
        query.endTime = std::string(test.day) + "T23:59:59";
        query.searchTarget = test.target;
        std::vector<std::string> parts;
        std::string error;
        ASSERT_TRUE(store.BuildAnswer(query, 0, &parts, &error)) << error;
        ASSERT_FALSE(parts.empty());
        int items = -1;
        int sumNum = -1;
        // Only the first part is counted, so the two checks below also require all announced
        // records to be in it.
        CountRecords(parts[0], &items, &sumNum);
        EXPECT_EQ(items, test.records) << test.device << " " << test.target;
        EXPECT_EQ(sumNum, test.records);
    }
}
