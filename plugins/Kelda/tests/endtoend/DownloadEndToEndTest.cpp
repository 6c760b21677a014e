// A recording of the test platform's record fixture through the download list and the real
// business manager: paused and started again on the way, its list kept in the client database
// when the view goes with the download running, continued by the next view at the file's
// length, and ending as the program stream the platform sent, byte for byte; the same after a
// full disk (a small tmpfs as the download folder) and after the client was killed (SIGKILL
// of a child client) in the middle of it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Platform/Win/CodePage.h"
#include "Testing/Platform/PsFile.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/SmallDisk.h"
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


// The download folder on a full disk: the operator sees the failure, the file holds the start
// of the stream and nothing else, and with space back "启动" goes on to the whole stream.
TEST_F(DownloadEndToEndTest, AFullDiskFailsTheDownloadAndAStartWithSpaceBackEndsByteEqual) {
    kvtest::SmallDisk disk(160 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a tmpfs";
    std::ofstream(disk.File("taken"), std::ios::binary) << std::string(100 * 1024, 'x');
    const std::string stream = PatternStream();
    ASSERT_GT(stream.size(), 60u * 1024) << "more than the disk has room for";
    MakeView();
    view_->AddRecordDownload(disk.Path().c_str(), FixtureRecord());
    ASSERT_EQ(view_->List().GetItemCount(), 1);
    const std::string file = view_->Item(0)->Path;
    ASSERT_TRUE(uitest::WaitFor([&] { return view_->WriteFailuresHandled() > 0; }, kDeadlineMs))
        << Length(file) << " bytes" << Calls();
    EXPECT_EQ(view_->List().GetItemText(0, V::kStatus), "下载失败");
    EXPECT_NE(view_->List().GetItemText(0, V::kProgress), "100%");
    const std::string kept = Contents(file);
    ASSERT_LT(kept.size(), stream.size());
    EXPECT_TRUE(kept == stream.substr(0, kept.size())) << kept.size() << " bytes kept";

    ASSERT_EQ(std::remove(disk.File("taken").c_str()), 0);
    Press(V::kStartId);
    ASSERT_EQ(view_->Item(0)->State, kelda::kDownloading);
    ASSERT_TRUE(uitest::WaitFor([&] { return view_->Item(0)->State == kelda::kFinished; },
                                kDeadlineMs))
        << Utf8(std::string(view_->List().GetItemText(0, V::kStatus))) << ", " << Length(file)
        << " of " << stream.size() << " bytes" << Calls();
    EXPECT_EQ(view_->List().GetItemText(0, V::kProgress), "100%");
    const std::string written = Contents(file);
    EXPECT_TRUE(written == stream) << written.size() << " of " << stream.size() << " bytes";
}

constexpr const char* kChildPort = "KV_KELDA_CHILD_PORT";
constexpr const char* kChildDatabase = "KV_KELDA_CHILD_DB";
constexpr const char* kChildFolder = "KV_KELDA_CHILD_FOLDER";
constexpr const char* kChildFileLine = "KELDA-CHILD-FILE ";

// The child client of the test below, run by it: logged in to its platform over its database,
// it starts the fixture's download and runs until it is killed.
class DownloadChildClient : public DownloadEndToEndTest {
protected:
    void SetUp() override {
        const char* port = std::getenv(kChildPort);
        if (port == nullptr) GTEST_SKIP() << "the child client of the kill test, run by it";
        database_ = std::getenv(kChildDatabase);
        LogIn(std::atoi(port));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 300)));
    }
};

TEST_F(DownloadChildClient, RunsADownloadUntilKilled) {
    MakeView();
    view_->AddRecordDownload(std::getenv(kChildFolder), FixtureRecord());
    ASSERT_EQ(view_->List().GetItemCount(), 1);
    std::printf("%s%s\n", kChildFileLine, Utf8(view_->Item(0)->Path).c_str());
    std::fflush(stdout);
    uitest::WaitFor([] { return false; }, 4 * kDeadlineMs);
    FAIL() << "not killed";
}

class DownloadKillTest : public DownloadEndToEndTest {
protected:
    void SetUp() override {
        StartPlatform();
        if (HasFatalFailure()) return;
        database_ = kvtest::CopyTemplateDatabase(folder_, "cms_client.db");
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 300)));
    }
    static int64_t SizeOf(const std::string& utf8) {
        struct stat info {};
        return ::stat(utf8.c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
    }
};

// The client is killed in the middle of a download; the next one continues it from the
// database and the file, and the file ends as the stream the platform sent.
TEST_F(DownloadKillTest, ADownloadOfAKilledClientGoesOnAtTheRestartAndEndsByteEqual) {
    const std::string stream = PatternStream();
    ASSERT_FALSE(stream.empty());
    char self[PATH_MAX] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    kvtest::ScopedEnv port(kChildPort, std::to_string(platform_->SipPort()));
    kvtest::ScopedEnv database(kChildDatabase, database_);
    kvtest::ScopedEnv folder(kChildFolder, folder_.Path() + "/kill");
    std::string file, output;
    {
        kvtest::ChildProcess child(
            {self, "--gtest_filter=DownloadChildClient.RunsADownloadUntilKilled"});
        // Its output is read all along, so that it never waits for the pipe.
        const auto drain = [&] {
            const std::string line = child.ReadLine(20);
            if (line.rfind(kChildFileLine, 0) == 0) file = line.substr(std::strlen(kChildFileLine));
            if (!line.empty()) output += line + "\n";
        };
        ASSERT_TRUE(uitest::WaitFor([&] { drain(); return !file.empty(); }, 2 * kDeadlineMs))
            << output;
        ASSERT_TRUE(uitest::WaitFor([&] { drain(); return SizeOf(file) > 30000; }, kDeadlineMs))
            << output << Calls();
        child.Signal(SIGKILL);
        child.Wait();
    }
    const int64_t kept = SizeOf(file);
    ASSERT_LT(kept, static_cast<int64_t>(stream.size())) << "killed in the middle";
    EXPECT_EQ(kvtest::Sqlite3Value(database_, "select Status from DownloadInfo where iUserNo = " +
                                                  std::to_string(kUserNo)),
              "2");

    LogIn(platform_->SipPort());
    if (HasFatalFailure()) return;
    MakeView();
    ASSERT_EQ(view_->List().GetItemCount(), 1);
    EXPECT_EQ(Utf8(view_->Item(0)->Path), file);
    ASSERT_TRUE(uitest::WaitFor([&] { return view_->Item(0)->State == kelda::kFinished; },
                                kDeadlineMs))
        << Utf8(std::string(view_->List().GetItemText(0, V::kStatus))) << ", " << SizeOf(file)
        << " of " << stream.size() << " bytes, kept " << kept << Calls();
    const std::string written = Contents(view_->Item(0)->Path);
    EXPECT_TRUE(written == stream) << written.size() << " of " << stream.size() << " bytes";
}

}  // namespace download_end_to_end_test
