// A recording of the test platform's record fixture through the download list and the real
// business manager: paused and started again on the way, its list kept in the client database
// when the view goes with the download running, continued by the next view at the file's
// length, and ending as the program stream the platform sent, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Platform/Win/CodePage.h"
#include "Testing/Platform/PsFile.h"
#include "Testing/Support/Sqlite3.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Download/DownloadNaming.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"
#include "plugins/Kelda/tests/endtoend/KeldaPlatformTest.h"

namespace download_end_to_end_test {

using namespace kelda_test;
using V = CDlgDownloadInfoView;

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

class DownloadEndToEndTest : public KeldaPlatformTest {
protected:
    void SetUp() override {
        KeldaPlatformTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 300)));
    }
    void TearDownViews() override { DestroyView(); }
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
