/*
 * Checks that a saved user setting reaches a data listener as an event, and which codes opening
 * and closing the client database return. The setting test works on a copy of the template
 * database in a temporary folder, so the template itself stays unchanged.
 */
#include "Business/Data/DataManager.h"

#include <gtest/gtest.h>

#include <string>

#include "Business/Data/tests/RecordingListeners.h"
#include "Business/Database/ISystemDataManager.h"
#include "Common/Domain/CopyText.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"

namespace data_manager_test {

TEST(DataManager, SavingAUsersSettingRaisesTheSettingsEventWithTheUserNumber) {
    kvtest::TempFolder folder;
    std::string path = kvtest::CopyTemplateDatabase(folder, "cms_client.db");
    DataManager data;
    RecordingDataListener listener(1, {UpdateData::kSettings});
    data.AddDataUpdateListener(&listener);
    ASSERT_EQ(data.OpenDataDB(path.data()), 0);
    ISystemDataManager& system = *data.GetSystemDataManagerHandle();
    // The user number loaded here comes back as the id text "12" in the event expected below.
    ASSERT_EQ(system.LoadAllCavel(12), 0);

    KvDOMAIN::Cavel setting;
    CopyText(setting.ConfigKey, "ViewMode");
    CopyText(setting.PrimaryValue, "4");
    ASSERT_EQ(system.SetCavel(setting, 0), 0);

    EXPECT_EQ(listener.Events(), (std::vector<SeenEvent>{{7, 20, {"12"}, ""}}));
    EXPECT_EQ(data.CloseDataDB(), 0);
}

TEST(DataManager, OpeningRefusesNullAndOverlongPaths) {
    DataManager data;
    EXPECT_EQ(data.OpenDataDB(nullptr), -5);
    // A path of 256 characters gets the same -201 as a file that cannot be opened; null has its
    // own code, -5.
    std::string longPath(256, 'a');
    EXPECT_EQ(data.OpenDataDB(longPath.data()), -201);
    std::string missing = "/nonexistent/cms_client.db";
    EXPECT_EQ(data.OpenDataDB(missing.data()), -201);
    EXPECT_EQ(data.CloseDataDB(), 0);  // nothing open
    EXPECT_NE(data.GetLocalLogDataManagerHandle(), nullptr);
}

}  // namespace data_manager_test
