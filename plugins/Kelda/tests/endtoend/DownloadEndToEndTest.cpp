// A recording of the test platform's record fixture through the download list and the real
// business manager: paused and started again on the way, its list kept in the client database
// when the view goes with the download running, continued by the next view at the file's
// length, and ending as the program stream the platform sent, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Business/BusinessManager.h"
#include "Business/tests/BusinessManagerTestAccess.h"
#include "Platform/Win/CodePage.h"
#include "Signalling/Session/SokelTime.h"
#include "Testing/Platform/PsFile.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Download/DownloadNaming.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace download_end_to_end_test {

using namespace kelda_test;
using V = CDlgDownloadInfoView;

constexpr const char* kUser = "34020000002220000001";
constexpr const char* kPassword = "secret";
constexpr int kDeadlineMs = 30000;
constexpr int kUserNo = 7;

std::string Utf8(const std::string& gbk) {
    std::string utf8;
    kvwin::AnsiToUtf8(gbk, utf8);
    return utf8;
}

std::string Contents(const std::string& gbkPath) {
    std::ifstream in(Utf8(gbkPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program stream the platform sends for a download: every frame of the pattern.
std::string PatternStream() {
    std::string error;
    const auto pattern = kvtest::PsFile::Load(KV_TEST_PLATFORM_DATA "/pattern.ps", &error);
    std::string bytes;
    if (pattern == nullptr) return bytes;
    for (const kvtest::PsFrame& frame : pattern->Frames())
        bytes.append(reinterpret_cast<const char*>(frame.data.data()), frame.data.size());
    return bytes;
}

class DownloadEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = UseSkin("Nocta", 0);
        kvtest::PlatformOptions options;
        options.users[kUser] = kPassword;
        options.pace = 1;  // real time: the download runs while the operator acts on it
        platform_ = std::make_unique<kvtest::TestPlatform>(options);
        std::string error;
        ASSERT_TRUE(platform_->Start(&error)) << error;
        platform_->SetFileEndNotifyType(0);  // the end notice of a recording sent whole
        business_ = BusinessManager::GetInstance();
        ASSERT_EQ(0, business_->Init());
        initialised_ = true;
        database_ = kvtest::CopyTemplateDatabase(folder_, "cms_client.db");
        ASSERT_EQ(0, business_->OpenLocalDB(database_.data()));
        ASSERT_EQ(0, business_->LoadAllCavel(kUserNo));
        ASSERT_EQ(0, business_->CreateServer(2, 0, "127.0.0.1", 0));
        ASSERT_GE(business_->Login("127.0.0.1", platform_->SipPort(), kUser, kPassword), 0);
        ASSERT_GE(business_->QueryDepartment(), 0);
        ASSERT_GE(business_->QueryCamera(), 0);
        // The user's rights, the cameras' download right among them.
        ASSERT_GE(business_->QueryPrivilege(3), 0);
        ASSERT_GE(business_->QueryPrivilege(5), 0);
        KvDOMAIN::Camera camera;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                BusinessManagerTestAccess::WaitForCaches(*business_);
                return business_->GetCamera(kCamera, camera) &&
                       business_->JudgePrivilege(kCamera, 4) != -1200;
            },
            kDeadlineMs));
        ASSERT_EQ(0, business_->JudgePrivilege(kCamera, 4)) << "the test user may download";
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 300)));
    }
    void TearDown() override {
        DestroyView();
        host_.DestroyWindow();
        if (business_ != nullptr) {
            business_->DestroyServer();
            business_->CloseLocalDB();
            if (initialised_) business_->UnInit();
            BusinessManager::UnInstance();
        }
        platform_.reset();
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    void MakeView() {
        view_ = std::make_unique<V>();
        view_->SetBusiness(business_);
        view_->SetSkinModule(skin_);
        ASSERT_TRUE(view_->Create(&host_));
        view_->MoveWindow(0, 0, 1000, 300);
        view_->ShowWindow(SW_SHOW);
        view_->LoadDownloadList();
    }
    void DestroyView() {
        if (view_ != nullptr) view_->DestroyWindow();
        view_.reset();
    }
    int64_t Length(const std::string& path) {
        int64_t length = 0;
        return kelda::FileLength(path, &length) ? length : 0;
    }
    // What the platform heard and streams, for a failure's message.
    std::string Calls() {
        std::string text;
        for (const kvtest::ReceivedRequest& r : platform_->Requests())
            if (r.method != "MESSAGE" && r.method != "REGISTER")
                text += "\n" + r.method + " " + std::to_string(r.status);
        for (const kvtest::StreamInfo& s : platform_->Streams())
            text += "\nstream " + s.kind + " frames " + std::to_string(s.framesSent) +
                    (s.connected ? " connected" : "") + (s.ended ? " ended" : "");
        return text;
    }
    void Press(UINT id) {
        ClickRow(view_->List(), 0);
        ClickCentre(view_->Button(id));
    }
    // The first recording of the fixture: 东门入口 on 2013-05-07 from 08:00 to 09:00.
    static KvDOMAIN::RecordInfo FixtureRecord() {
        KvDOMAIN::RecordInfo record;
        std::snprintf(record.DeviceID, sizeof record.DeviceID, "%s", kCamera);
        record.Name = "东门入口";
        record.SearchTarget = 0;
        record.StartTime = {2013, 5, 7, 8, 0, 0, 0};
        record.EndTime = {2013, 5, 7, 9, 0, 0, 0};
        record.Size = 102400;
        return record;
    }

    kvtest::ScopedEnv timers_{"KV_SIP_TIMER_PERCENT", "5"};
    SokelTime::ScopedScale scale_{0.02};
    HMODULE skin_ = 0;
    kvtest::TempFolder folder_;
    std::string database_;
    std::unique_ptr<kvtest::TestPlatform> platform_;
    BusinessManager* business_ = nullptr;
    bool initialised_ = false;
    uitest::RecordingWnd host_;
    std::unique_ptr<V> view_;
};

TEST_F(DownloadEndToEndTest, ADownloadPausedStartedAndContinuedAfterTheViewWentEndsByteEqual) {
    const std::string stream = PatternStream();
    ASSERT_FALSE(stream.empty());
    MakeView();
    const std::string downloads = folder_.Path() + "/下载";
    view_->AddRecordDownload(downloads.c_str(), FixtureRecord());
    ASSERT_EQ(view_->List().GetItemCount(), 1);
    const std::string file = view_->Item(0)->Path;
    ASSERT_TRUE(uitest::WaitFor([&] { return Length(file) > 0; }, kDeadlineMs));
    Press(V::kPauseId);
    ASSERT_EQ(view_->Item(0)->State, kelda::kPaused);
    Press(V::kStartId);
    ASSERT_EQ(view_->Item(0)->State, kelda::kDownloading);
    ASSERT_TRUE(uitest::WaitFor([&] { return Length(file) > 40000; }, kDeadlineMs));
    ASSERT_LT(Length(file), static_cast<int64_t>(stream.size())) << "still running";

    // The view goes with the download running: the list is kept in the database.
    DestroyView();
    EXPECT_EQ(kvtest::Sqlite3Value(database_, "select CameraId || ',' || Status from DownloadInfo"
                                              " where iUserNo = " + std::to_string(kUserNo)),
              std::string(kCamera) + ",2");
    const int64_t kept = Length(file);
    std::vector<KvDOMAIN::DownloadInfo> none;
    business_->SetDownloadInfoList(none);  // what a new run holds before it reads the table

    MakeView();
    ASSERT_EQ(view_->List().GetItemCount(), 1);
    EXPECT_EQ(view_->Item(0)->Path, file);
    ASSERT_TRUE(uitest::WaitFor([&] { return view_->Item(0)->State == kelda::kFinished; },
                                kDeadlineMs))
        << Utf8(std::string(view_->List().GetItemText(0, V::kStatus))) << ", " << Length(file)
        << " of " << stream.size() << " bytes, kept " << kept << Calls();
    EXPECT_EQ(view_->List().GetItemText(0, V::kProgress), "100%");
    const std::string written = Contents(file);
    EXPECT_GE(Length(file), kept);
    EXPECT_TRUE(written == stream) << written.size() << " of " << stream.size() << " bytes";
}

}  // namespace download_end_to_end_test
