// The update dialog against a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <fstream>

#include "Client/Frame/DlgAutoUpdate.h"
#include "Client/Frame/tests/FakeCaptionFrame.h"
#include "Client/Frame/tests/FrameTestSupport.h"
#include "Client/Update/tests/SigningKey.h"
#include "Client/Update/tests/UpdateFolder.h"

namespace dlg_auto_update_test {

using kvupdate::InstallStart;

// Runs the dialog against a folder with update settings and a local server. Choosing a folder and
// starting a package are replaced by functions of the test, so no chooser opens and no package is
// run; started_ shows what would have been started.
class DlgAutoUpdateTest : public kvframetest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_GT(folder_.Peer().Port(), 0);
        folder_.PointAtPeer();
        downloads_ = folder_.File("downloads");
        ASSERT_EQ(::mkdir(downloads_.c_str(), 0700), 0);
    }
    // A dialog whose folder chooser answers downloads_ and whose package start is recorded.
    std::unique_ptr<CDlgAutoUpdate> Make() {
        auto dialog = std::make_unique<CDlgAutoUpdate>(nullptr, &frame_, folder_.Path());
        dialog->SetSkinModule(skin_);
        // Returning true means that a folder was chosen; the dialog takes it from the reference.
        dialog->SetFolderChooser([this](std::string& folder) {
            folder = downloads_;
            return true;
        });
        dialog->SetPackageStarter([this](const std::string& package) {
            started_.push_back(package);
            return InstallStart::kStarted;
        });
        return dialog;
    }
    static CWnd* Item(CDialog& d, UINT id) { return d.GetDlgItem(static_cast<int>(id)); }
    // The download goes on beside the dialog, so the text is awaited with a limit and not read at
    // once.
    bool WaitProgress(CDlgAutoUpdate& d, const std::string& text) {
        return uitest::WaitFor([&] { return d.ProgressText() == text; }, 20000);
    }
    // Makes a key for this one package, publishes it in the program folder and signs the file. It
    // has to run after the download has finished and before install is pressed, because the
    // signature is made over the finished file.
    void SignWithNewKey(const std::string& package) {
        const kvupdatetest::SigningKey key;
        key.Publish(folder_.Path());
        key.Sign(package);
    }

    // Checks, downloads into downloads_, signs the package and presses install.
    std::function<INT_PTR(CDialog&)> DownloadSignAndInstall(CDlgAutoUpdate& dialog) {
        // The returned handler keeps a reference to the dialog, so the dialog must live until
        // DoModal() has returned.
        return [this, &dialog](CDialog& d) -> INT_PTR {
            // The version check starts only after this delay; until then the dialog has nothing to
            // offer.
            Advance(CDlgAutoUpdate::kCheckDelayMs);
            Click(d, CDlgAutoUpdate::kBrowseButtonId);
            Click(d, CDlgAutoUpdate::kDownloadButtonId);
            EXPECT_TRUE(WaitProgress(dialog, "下载成功"));
            SignWithNewKey(dialog.DownloadedPath());
            // By now the key and the signature are both in place, so whether the package starts
            // depends only on the frame's answer.
            Click(d, CDlgAutoUpdate::kInstallButtonId);
            return IDCANCEL;
        };
    }

    kvupdatetest::UpdateFolder folder_;
    std::string downloads_;
    kvframetest::FakeCaptionFrame frame_;
    std::vector<std::string> started_;
};

TEST_F(DlgAutoUpdateTest, NothingOfferedWithoutServer) {
    // Without the settings file the dialog knows no server to ask.
    std::remove(folder_.Settings().c_str());
    auto dialog = Make();
    HandleModals([&](CDialog& d) -> INT_PTR {
        // The first text stands until the delay is over, and the result of the check then replaces
        // it.
        EXPECT_EQ(dialog->StatusText(), "正在检测客户端版本信息----");
        Advance(CDlgAutoUpdate::kCheckDelayMs);
        EXPECT_EQ(dialog->StatusText(), "未检测到新版本客户端");
        EXPECT_FALSE(Item(d, CDlgAutoUpdate::kDownloadButtonId)->IsWindowEnabled());
        EXPECT_FALSE(Item(d, CDlgAutoUpdate::kBrowseButtonId)->IsWindowEnabled());
        return IDCANCEL;
    });
    dialog->DoModal();
    // An empty answer means that no request reached the server, although it was running.
    EXPECT_EQ(folder_.Peer().NextRequest(300), "");
}

TEST_F(DlgAutoUpdateTest, TheStatusTextKeepsClearOfTheDialogsLeftBorder) {
    std::remove(folder_.Settings().c_str());
    auto dialog = Make();
    HandleModals([&](CDialog& d) -> INT_PTR {
        Advance(CDlgAutoUpdate::kCheckDelayMs);
        const QImage shot = uitest::Grab(d);
        CRect line;
        Item(d, CDlgAutoUpdate::kStatusId)->GetWindowRect(&line);
        d.ScreenToClient(&line);
        // A point close to the right end of the line, clear of the text, gives the plain
        // background colour.
        const QRgb background = shot.pixel(line.right - 2, line.top + 2);
        // The first column of the line that the text marks, and where the border ends.
        int border = 0;
        // Walks inwards from the dialog's left edge to the first background pixel at the line's
        // middle height, which is where the border ends. The limit ends the walk if no such pixel
        // is found.
        while (border < line.left + 20 && shot.pixel(border, line.CenterPoint().y) != background)
            ++border;
        int text = line.left;
        // A column counts as marked when one pixel over the full height of the line differs from
        // the background.
        auto marked = [&](int x) {
            for (int y = line.top; y < line.bottom; ++y)
                if (shot.pixel(x, y) != background) return true;
            return false;
        };
        while (text < line.right && !marked(text)) ++text;
        EXPECT_LT(text, line.right) << "no text drawn";
        // Measured from the end of the border and not from the edge of the dialog: with a border
        // up to 3, text at column 9 just passes.
        EXPECT_GE(text - border, 6) << "text at " << text << ", border to " << border;
        return IDCANCEL;
    });
    dialog->DoModal();
}

TEST_F(DlgAutoUpdateTest, OffersDownloadsWithProgressAndNeverStartsAnUnsignedPackage) {
    const std::string package(500000, 'P');
    folder_.Peer().Put("pkg/Setup.exe", package);
    // The description names the package by its path on the server, while the dialog offers only
    // the last part, Setup.exe, as the name to save under.
    folder_.ServeDescription("8.0.7.0", "pkg/Setup.exe");
    auto dialog = Make();
    HandleModals([&](CDialog& d) -> INT_PTR {
        Advance(CDlgAutoUpdate::kCheckDelayMs);
        EXPECT_EQ(dialog->StatusText(), "已检测到新版本客户端");
        EXPECT_EQ(Item(d, CDlgAutoUpdate::kFileNameEditId)->GetWindowText(), "Setup.exe");
        EXPECT_EQ(Item(d, CDlgAutoUpdate::kNewVersionEditId)->GetWindowText(), "8.0.7.0");
        Click(d, CDlgAutoUpdate::kBrowseButtonId);
        EXPECT_EQ(dialog->SavePath(), downloads_);
        Click(d, CDlgAutoUpdate::kDownloadButtonId);
        // Stop takes the place of download while the transfer runs, and install appears only after
        // success.
        EXPECT_FALSE(Item(d, CDlgAutoUpdate::kDownloadButtonId)->IsWindowVisible());
        EXPECT_TRUE(Item(d, CDlgAutoUpdate::kStopButtonId)->IsWindowVisible());
        EXPECT_TRUE(WaitProgress(*dialog, "下载成功"));
        EXPECT_EQ(dialog->ProgressPercent(), 100);
        EXPECT_TRUE(Item(d, CDlgAutoUpdate::kInstallButtonId)->IsWindowVisible());
        Click(d, CDlgAutoUpdate::kInstallButtonId);
        return IDCANCEL;
    });
    dialog->DoModal();
    // The chosen folder is kept in the settings file.
    EXPECT_EQ(kvupdate::GetProfileString(folder_.Settings(), "Update", "UpdatePath", "", 260),
              downloads_);
    EXPECT_EQ(dialog->DownloadedPath(), downloads_ + "/Setup.exe");
    // Pressing install on the unsigned package brings a single message box that names the file.
    // The frame is not asked to exit, so the operator does not lose the running client over a
    // package that cannot be installed.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(dialog->DownloadedPath()), std::string::npos);
    EXPECT_TRUE(frame_.calls.empty()) << "the client stays";
    EXPECT_TRUE(started_.empty());
}

TEST_F(DlgAutoUpdateTest, SignedPackageEndsTheClientThenStarts) {
    folder_.Peer().Put("Setup.exe", std::string(1000, 'S'));
    folder_.ServeDescription("8.1.0.0", "Setup.exe");
    auto dialog = Make();
    HandleModals(DownloadSignAndInstall(*dialog));
    dialog->DoModal();
    // The frame is asked once to end the client, and the package starts only with its consent, as
    // the next test shows.
    EXPECT_EQ(frame_.calls, std::vector<std::string>{"ExitForInstall"});
    EXPECT_EQ(started_, std::vector<std::string>{downloads_ + "/Setup.exe"});
}

TEST_F(DlgAutoUpdateTest, DeclinedExitStartsNothing) {
    folder_.Peer().Put("Setup.exe", "S");
    folder_.ServeDescription("8.1.0.0", "Setup.exe");
    // The signature is good in this test, so the refusal alone keeps the package from starting.
    frame_.agreeToInstall = false;
    auto dialog = Make();
    HandleModals(DownloadSignAndInstall(*dialog));
    dialog->DoModal();
    EXPECT_TRUE(started_.empty());
}

TEST_F(DlgAutoUpdateTest, TruncatedBodyFails) {
    folder_.Peer().Put("Setup.exe", std::string(100000, 'T'));
    // The first part of the path tells the server how to send the file put above: here it is cut
    // short.
    folder_.ServeDescription("8.0.7.0", "truncated/Setup.exe");
    auto dialog = Make();
    HandleModals([&](CDialog& d) -> INT_PTR {
        Advance(CDlgAutoUpdate::kCheckDelayMs);
        Click(d, CDlgAutoUpdate::kBrowseButtonId);
        Click(d, CDlgAutoUpdate::kDownloadButtonId);
        EXPECT_TRUE(WaitProgress(*dialog, "下载失败"));
        // After a failure the operator can try again, but there is nothing to install.
        EXPECT_TRUE(Item(d, CDlgAutoUpdate::kDownloadButtonId)->IsWindowVisible());
        EXPECT_FALSE(Item(d, CDlgAutoUpdate::kInstallButtonId)->IsWindowVisible());
        return IDCANCEL;
    });
    dialog->DoModal();
    EXPECT_TRUE(dialog->DownloadedPath().empty());
    // The final name must not appear for an incomplete body.
    EXPECT_FALSE(kvtest::FileExists(downloads_ + "/Setup.exe"));
}

TEST_F(DlgAutoUpdateTest, StopSwapsTheButtonsAndAnotherTryAsksToOverwrite) {
    folder_.Peer().Put("Setup.exe", std::string(600 * 1024, 'z'));
    folder_.ServeDescription("8.0.7.0", "slow/Setup.exe");
    auto dialog = Make();
    boxAnswer_ = IDCANCEL;  // "否" to the overwrite question
    HandleModals([&](CDialog& d) -> INT_PTR {
        Advance(CDlgAutoUpdate::kCheckDelayMs);
        Click(d, CDlgAutoUpdate::kBrowseButtonId);
        // Written before the click on download, so that the target already exists and the dialog
        // has to ask.
        std::ofstream(downloads_ + "/Setup.exe") << "an older file";
        boxAnswer_ = IDOK;
        Click(d, CDlgAutoUpdate::kDownloadButtonId);
        EXPECT_EQ(boxes_.size(), 1u);
        // Waits for the first percent, so that stop meets a transfer that is really running.
        EXPECT_TRUE(uitest::WaitFor([&] { return dialog->ProgressPercent() >= 1; }, 20000));
        Click(d, CDlgAutoUpdate::kStopButtonId);
        EXPECT_EQ(dialog->ProgressText(), "停止下载");
        EXPECT_TRUE(Item(d, CDlgAutoUpdate::kDownloadButtonId)->IsWindowVisible());
        EXPECT_FALSE(Item(d, CDlgAutoUpdate::kStopButtonId)->IsWindowVisible());
        // The older file is still there, because the stopped run never replaced it. The second try
        // therefore asks again, and this time the answer is no and nothing is downloaded.
        boxAnswer_ = IDCANCEL;
        Click(d, CDlgAutoUpdate::kDownloadButtonId);
        EXPECT_EQ(boxes_.size(), 2u);
        return IDCANCEL;
    });
    dialog->DoModal();
    EXPECT_EQ(boxes_[0], "指定目录下文件已存在，是否覆盖？");
    EXPECT_TRUE(dialog->DownloadedPath().empty());
}

TEST_F(DlgAutoUpdateTest, ADownloadStartedAgainAtOnceAfterStopSucceeds) {
    folder_.Peer().Put("Setup.exe", std::string(200 * 1024, 'r'));
    folder_.ServeDescription("8.0.7.0", "slow/Setup.exe");
    auto dialog = Make();
    HandleModals([&](CDialog& d) -> INT_PTR {
        Advance(CDlgAutoUpdate::kCheckDelayMs);
        Click(d, CDlgAutoUpdate::kBrowseButtonId);
        Click(d, CDlgAutoUpdate::kDownloadButtonId);
        EXPECT_TRUE(uitest::WaitFor([&] { return dialog->ProgressPercent() >= 1; }, 20000));
        Click(d, CDlgAutoUpdate::kStopButtonId);
        // Pressed with no wait after stop, so the new run begins while the old one may still be
        // ending.
        Click(d, CDlgAutoUpdate::kDownloadButtonId);
        // The stopped run's end notice, still queued, must not stop this one.
        EXPECT_TRUE(WaitProgress(*dialog, "下载成功"));
        return IDCANCEL;
    });
    dialog->DoModal();
    // No overwrite question came up, since the stopped run left nothing under the final name.
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(dialog->DownloadedPath(), downloads_ + "/Setup.exe");
    // Opened at its end, so tellg() gives the size. 200 * 1024 = 204800 bytes mean that nothing of
    // the stopped run was added to or missing from the file.
    std::ifstream file(downloads_ + "/Setup.exe", std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(file.tellg()), 200 * 1024);
}

TEST_F(DlgAutoUpdateTest, WithoutAStoredFolderPackagesGoIntoTheUsersDownloadFolderMadeOnUse) {
    // Both variables point into the test's folder, so the download folder is worked out there and
    // not in the home of whoever runs the test.
    kvtest::ScopedEnv home("HOME", folder_.File("home"));
    kvtest::ScopedEnv config("XDG_CONFIG_HOME", folder_.File("home/.config"));
    const std::string downloads = folder_.File("home/Downloads");
    folder_.Peer().Put("Setup.exe", std::string(1000, 'D'));
    folder_.ServeDescription("8.0.7.0", "Setup.exe");
    auto dialog = Make();
    HandleModals([&](CDialog& d) -> INT_PTR {
        Advance(CDlgAutoUpdate::kCheckDelayMs);
        EXPECT_EQ(Item(d, CDlgAutoUpdate::kSavePathEditId)->GetWindowText(), downloads);
        // The folder is only proposed at this point; it is made when the download needs it, so
        // opening the dialog leaves no trace.
        EXPECT_FALSE(kvtest::FileExists(downloads));
        Click(d, CDlgAutoUpdate::kDownloadButtonId);
        EXPECT_TRUE(WaitProgress(*dialog, "下载成功"));
        return IDCANCEL;
    });
    dialog->DoModal();
    EXPECT_EQ(dialog->DownloadedPath(), downloads + "/Setup.exe");
    EXPECT_TRUE(kvtest::FileExists(downloads + "/Setup.exe"));
}

TEST_F(DlgAutoUpdateTest, CancelDuringTheDownloadEndsTheDialogAndTheDownload) {
    folder_.Peer().Put("Setup.exe", std::string(600 * 1024, 'c'));
    folder_.ServeDescription("8.0.7.0", "slow/Setup.exe");
    auto dialog = Make();
    HandleModals([&](CDialog& d) -> INT_PTR {
        Advance(CDlgAutoUpdate::kCheckDelayMs);
        Click(d, CDlgAutoUpdate::kBrowseButtonId);
        Click(d, CDlgAutoUpdate::kDownloadButtonId);
        EXPECT_TRUE(uitest::WaitFor([&] { return dialog->ProgressPercent() >= 1; }, 20000));
        Click(d, CDlgAutoUpdate::kCancelButtonId);
        // The dialog leaves its loop at once, even though the transfer has not finished.
        EXPECT_FALSE(d.IsInModalLoop());
        return IDOK;
    });
    // The handler returned IDOK, so IDCANCEL must come from the button.
    EXPECT_EQ(dialog->DoModal(), IDCANCEL);
    dialog.reset();  // waits for the worker, which has seen the stop
    EXPECT_FALSE(kvtest::FileExists(downloads_ + "/Setup.exe"));
    // The body is collected under the .part name, and what had arrived stays there after a cancel.
    EXPECT_TRUE(kvtest::FileExists(downloads_ + "/Setup.exe.part"));
}

TEST_F(DlgAutoUpdateTest, OperatorsNameMustBeAPlainFileName) {
    folder_.ServeDescription("8.0.7.0", "Setup.exe");
    auto dialog = Make();
    HandleModals([&](CDialog& d) -> INT_PTR {
        Advance(CDlgAutoUpdate::kCheckDelayMs);
        // None of these is a plain name: three contain a slash or a backslash, and "-x" begins
        // like a command line option.
        for (const char* name : {"../Setup.exe", "-x", "a/b", "a\\b"}) {
            Item(d, CDlgAutoUpdate::kFileNameEditId)->SetWindowText(name);
            Click(d, CDlgAutoUpdate::kDownloadButtonId);
        }
        return IDCANCEL;
    });
    dialog->DoModal();
    EXPECT_EQ(boxes_.size(), 4u);
    // The description is the only thing fetched. The empty second answer shows that none of the
    // four names led to a download.
    EXPECT_EQ(folder_.Peer().NextRequest(), "GET /ClientUpdate.txt");
    EXPECT_EQ(folder_.Peer().NextRequest(300), "");
}

}  // namespace dlg_auto_update_test
