// The update window as the operator meets it: the updater run against the HTTP peer on
// loopback, the window's buttons clicked, the folder chosen in the real chooser, packages
// signed with a key made for the test, and a spawner that records what would start.
#include <gtest/gtest.h>

#include "Client/Update/tests/SigningKey.h"
#include "Testing/Support/Program.h"
#include "Tools/Novar/tests/NovarWindowTest.h"

namespace novar_dlg_test {

using novartest::NovarWindowTest;
using novartest::ReadFile;

// The file's path on the peer. Put behind a prefix such as "slow/" or "truncated/", the same path
// asks the peer for the same file delivered in another way.
constexpr const char* kPackagePath = "pkg/setup/Client.exe";

// Adds a package and its description to the window fixture. Tests that need another delivery call
// Serve again, which replaces the description before the window runs.
class NovarDlgTest : public NovarWindowTest {
protected:
    void SetUp() override {
        NovarWindowTest::SetUp();
        // 307217 bytes, so the last block is a partial one whatever power of two the blocks are.
        package_.assign(300 * 1024 + 17, '\0');
        // The pattern runs 0, 31, 62 up to 248, then 26, and repeats only after 253 bytes. A block
        // that is lost, doubled or out of place therefore shows up in the comparison.
        for (size_t i = 0; i < package_.size(); ++i) package_[i] = char(i * 31 % 253);
        Serve(kPackagePath, kPackagePath);
    }
    // The package at path, offered as the description's FILE.
    void Serve(const std::string& path, const std::string& offered) {
        folder_.Peer().Put(path, package_);
        folder_.ServeDescription("8.1.0.0", offered);
    }
    bool SameAsServed(const std::string& file) {
        const std::string served = folder_.File("served");
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // cmp reads the file.
        std::ofstream(served, std::ios::binary) << package_;
        // cmp exits with 0 only for identical files; a difference or a missing file gives another
        // code, so both count as not the same.
        return kvtest::RunProgram({"cmp", served, file}).exitCode == 0;
    }
    std::string package_;
};

// Follows the one button place through its states: download, then stop, then install. The status
// and the bar stay hidden until the first click.
TEST_F(NovarDlgTest, ADownloadToTheEndLeavesTheServedFileAndOffersInstall) {
    RunWindow([&](CNovarDlg& w) {
        EXPECT_EQ(Text(w, CNovarDlg::kNameEditId), "Client.exe");
        EXPECT_FALSE(w.IsStatusShown());
        EXPECT_FALSE(w.ProgressBar()->isVisible());
        ChooseDownloads(w);
        EXPECT_EQ(Text(w, CNovarDlg::kFolderEditId), downloads_);
        Click(w, CNovarDlg::kDownloadButtonId);
        EXPECT_FALSE(Shown(w, CNovarDlg::kDownloadButtonId));
        EXPECT_TRUE(Shown(w, CNovarDlg::kStopButtonId));
        EXPECT_TRUE(w.IsStatusShown());
        EXPECT_TRUE(w.ProgressBar()->isVisible());
        ASSERT_TRUE(WaitStatus(w, "下载成功"));
        EXPECT_EQ(w.ProgressBar()->value(), 100);
        EXPECT_TRUE(Shown(w, CNovarDlg::kInstallButtonId));
        EXPECT_FALSE(Shown(w, CNovarDlg::kStopButtonId));
        EXPECT_FALSE(Shown(w, CNovarDlg::kDownloadButtonId));
        EXPECT_EQ(w.DownloadedPath(), Downloaded("Client.exe"));
        EXPECT_TRUE(SameAsServed(Downloaded("Client.exe")));
    });
    EXPECT_EQ(percents_.back(), 100);
    EXPECT_EQ(percents_.front(), 0);  // "开始下载" before the first block
}

// Each case clicks install twice. The first click has no public key to check against, so it must
// show a box, start nothing and keep the window; the second, with key and signature published,
// must start the package and close it. An .exe is started directly, while an archive goes to
// xdg-open, here with its extension in capitals.
TEST_F(NovarDlgTest, OnlyASignedPackageStartsAndTheWindowStaysForAnotherTry) {
    const struct {
        const char* offered;
        const char* name;
        const char* failure;
        std::vector<std::string> argv;  // after the downloads folder
    } cases[] = {
        {"pkg/setup/Client.exe", "Client.exe", "打开安装文件失败\n", {""}},
        {"pkg/Client.RAR", "Client.RAR", "打开安装包失败\n", {"xdg-open", ""}},
    };
    for (const auto& c : cases) {
        Serve(c.offered, c.offered);
        // The recorders outlive a window, so what the previous case left in them is cleared.
        spawned_.clear();
        boxes_.clear();
        const std::string package = Downloaded(c.name);
        const kvupdatetest::SigningKey key;
        RunWindow([&](CNovarDlg& w) {
            ChooseDownloads(w);
            Click(w, CNovarDlg::kDownloadButtonId);
            ASSERT_TRUE(WaitStatus(w, "下载成功"));
            Click(w, CNovarDlg::kInstallButtonId);  // no key yet
            EXPECT_TRUE(w.IsInModalLoop()) << c.name;
            EXPECT_TRUE(spawned_.empty()) << c.name;
            key.Publish(folder_.Path());
            key.Sign(package);
            Click(w, CNovarDlg::kInstallButtonId);
            EXPECT_FALSE(w.IsInModalLoop()) << c.name;
        });
        // Exactly one box: the refused first click reports, the second is silent.
        EXPECT_EQ(boxes_, std::vector<std::string>{c.failure}) << c.name;
        std::vector<std::string> argv = c.argv;
        // The empty last argument in the table holds the place of the package path, which is known
        // only once the downloads folder is.
        argv.back() = package;
        EXPECT_EQ(spawned_, std::vector<std::vector<std::string>>{argv}) << c.name;
        // Closing after an install must not take the path of a cancel, which would delete the
        // package and start the old client.
        EXPECT_TRUE(kvtest::FileExists(package)) << c.name;
        EXPECT_TRUE(clientStarts_.empty()) << c.name;
        // Without this the next case would begin with a key in the folder, and its first click
        // would no longer test a missing one.
        std::filesystem::remove(folder_.File(kvupdate::kPublicKeyFile));
    }
}

// Three ways to fail: a body that is cut off, an answer that never comes, and a file the peer does
// not have. Each must lead back to the download button.
TEST_F(NovarDlgTest, ABrokenOrSilentServerEndsInFailureAndOffersTheDownloadAgain) {
    stallMs_ = 100;  // the peer's stall stays silent until the client goes
    for (const char* offered : {"truncated/pkg/setup/Client.exe", "stall", "pkg/none.exe"}) {
        folder_.ServeDescription("8.1.0.0", offered);
        RunWindow([&](CNovarDlg& w) {
            ChooseDownloads(w);
            Click(w, CNovarDlg::kDownloadButtonId);
            EXPECT_TRUE(WaitStatus(w, "下载失败")) << offered;
            EXPECT_TRUE(Shown(w, CNovarDlg::kDownloadButtonId)) << offered;
            EXPECT_FALSE(Shown(w, CNovarDlg::kStopButtonId)) << offered;
            EXPECT_FALSE(Shown(w, CNovarDlg::kInstallButtonId)) << offered;
            EXPECT_TRUE(w.DownloadedPath().empty()) << offered;
        });
        // The local name is the last part of the offered path: "truncated/pkg/setup/Client.exe"
        // gives "Client.exe", and "stall" stays as it is. Nothing incomplete may stand under that
        // name.
        const std::string name = std::filesystem::path(offered).filename().string();
        EXPECT_FALSE(kvtest::FileExists(Downloaded(name))) << offered;
    }
}

TEST_F(NovarDlgTest, StopEndsTheDownloadDeletesItsFileAndOffersTheDownloadAgain) {
    Serve(kPackagePath, std::string("slow/") + kPackagePath);
    // Occupies the target name beforehand. The data goes to "Client.exe.part" until it is
    // complete, so stopping must remove that file and leave this one.
    std::ofstream(Downloaded("Client.exe")) << "a file of the operator's";
    RunWindow([&](CNovarDlg& w) {
        ChooseDownloads(w);
        Click(w, CNovarDlg::kDownloadButtonId);
        // One percent means that data has arrived, so the part file exists when stop is clicked.
        ASSERT_TRUE(WaitPercent(1));
        EXPECT_TRUE(kvtest::FileExists(Downloaded("Client.exe.part")));
        Click(w, CNovarDlg::kStopButtonId);
        EXPECT_EQ(w.StatusText(), "停止下载");
        EXPECT_TRUE(Shown(w, CNovarDlg::kDownloadButtonId));
        EXPECT_FALSE(Shown(w, CNovarDlg::kStopButtonId));
        EXPECT_FALSE(kvtest::FileExists(Downloaded("Client.exe.part")));
        // The stopped worker has ended: what it posted is queued, and changes nothing.
        QCoreApplication::processEvents();
        EXPECT_EQ(w.StatusText(), "停止下载");
    });
    EXPECT_EQ(ReadFile(Downloaded("Client.exe")), "a file of the operator's");
}

// The download succeeded, so downloadedPath_ equals targetPath_ and the cancel removes the
// finished package itself, not just its part file.
TEST_F(NovarDlgTest, CancelAfterSuccessDeletesThePackageAdvisesAndStartsTheOldClient) {
    RunWindow([&](CNovarDlg& w) {
        ChooseDownloads(w);
        Click(w, CNovarDlg::kDownloadButtonId);
        ASSERT_TRUE(WaitStatus(w, "下载成功"));
        Click(w, CNovarDlg::kCancelButtonId);
        EXPECT_FALSE(w.IsInModalLoop());
    });
    EXPECT_EQ(boxes_, std::vector<std::string>{"建议您关闭当前客户端并下载和安装最新客户端"});
    EXPECT_FALSE(kvtest::FileExists(Downloaded("Client.exe")));
    EXPECT_EQ(clientStarts_, std::vector<std::string>{folder_.Path()});
    EXPECT_TRUE(spawned_.empty());
}

// The close button reaches OnCancel without the cancel flag: the clean-up is the same, but the box
// differs and the old client is not started.
TEST_F(NovarDlgTest, TheCloseButtonDuringADownloadDeletesThePartRemindsAndStartsNothing) {
    Serve(kPackagePath, std::string("slow/") + kPackagePath);
    RunWindow([&](CNovarDlg& w) {
        ChooseDownloads(w);
        Click(w, CNovarDlg::kDownloadButtonId);
        ASSERT_TRUE(WaitPercent(1));
        Click(w, CDlgBaseMode::kCloseButtonId);
        EXPECT_FALSE(w.IsInModalLoop());
    });
    EXPECT_EQ(boxes_, std::vector<std::string>{"请安装最新客户端"});
    EXPECT_FALSE(kvtest::FileExists(Downloaded("Client.exe.part")));
    EXPECT_FALSE(kvtest::FileExists(Downloaded("Client.exe")));
    EXPECT_TRUE(clientStarts_.empty());
    EXPECT_TRUE(spawned_.empty());
}

TEST_F(NovarDlgTest, ANameThatIsNoPlainFileNameFailsWithoutARequest) {
    RunWindow([&](CNovarDlg& w) {
        ChooseDownloads(w);
        // The empty name would mean the folder itself, "../Client.exe" would leave it, and "a/b"
        // would need a subfolder. The download button returns after each refusal, so one window
        // can try them all.
        for (const char* name : {"", "../Client.exe", "a/b"}) {
            Type(w, CNovarDlg::kNameEditId, name);
            Click(w, CNovarDlg::kDownloadButtonId);
            EXPECT_EQ(w.StatusText(), "下载失败") << name;
            EXPECT_TRUE(w.IsStatusShown()) << name;
            EXPECT_TRUE(Shown(w, CNovarDlg::kDownloadButtonId)) << name;
        }
        // Neither key ends the window or reaches the field.
        Type(w, CNovarDlg::kNameEditId, "Client.exe");
        Press(w, CNovarDlg::kNameEditId, Qt::Key_Escape);
        Press(w, CNovarDlg::kNameEditId, Qt::Key_Return);
        EXPECT_TRUE(w.IsInModalLoop());
        EXPECT_EQ(Text(w, CNovarDlg::kNameEditId), "Client.exe");
    });
    EXPECT_TRUE(boxes_.empty());
    // The version check is the sole request. The second call finds no other, which shows that the
    // names were refused before anything was sent.
    EXPECT_EQ(folder_.Peer().NextRequest(), "GET /ClientUpdate.txt");
    EXPECT_EQ(folder_.Peer().NextRequest(300), "");
}

TEST_F(NovarDlgTest, TheRenamedPackageGoesIntoTheDesktopFolderUnlessAnotherIsChosen) {
    const std::string desktop = folder_.File("home/Desktop");
    // Both variables are set before the window is constructed, because its constructor asks Qt for
    // the desktop folder. Qt also looks for user-dirs.dirs in the configuration folder, so that is
    // moved as well to keep the real user's settings out.
    kvtest::ScopedEnv home("HOME", folder_.File("home"));
    kvtest::ScopedEnv config("XDG_CONFIG_HOME", folder_.File("home/.config"));
    RunWindow([&](CNovarDlg& w) {
        EXPECT_EQ(w.SaveFolder(), desktop);
        EXPECT_EQ(Text(w, CNovarDlg::kFolderEditId), desktop);
        Click(w, CNovarDlg::kBrowseButtonId);  // cancelled: the folder stays
        EXPECT_EQ(chooserTitles_, std::vector<QString>{kvui::ToQString("请选择一个文件夹：")});
        EXPECT_EQ(w.SaveFolder(), desktop);
        // A name outside ASCII makes the whole trip: ANSI text in the field, UTF-8 in fileName_,
        // and a UTF-8 file name on disk.
        Type(w, CNovarDlg::kNameEditId, "新客户端.exe");
        Click(w, CNovarDlg::kDownloadButtonId);
        ASSERT_TRUE(WaitStatus(w, "下载成功"));
    });
    EXPECT_TRUE(SameAsServed(desktop + "/" + u8"新客户端.exe"));
}

}  // namespace novar_dlg_test
