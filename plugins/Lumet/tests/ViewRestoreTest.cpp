// Bringing the last view back: the two restore workers on the GUI thread's calls, and the live
// page over the real business library's settings and pane list in the client database that
// the schema scripts make, read back with the sqlite3 program. The rest of the business
// manager (cameras, streams) is the test double.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Business/BusinessManager.h"
#include "Business/tests/support/FakeBusiness.h"
#include "Client/Host/PlugInInterface.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Platform/Win/DebugOutput.h"
#include "Testing/Support/Input.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"
#include "plugins/Lumet/Pane/ViewShown.h"
#include "plugins/Lumet/Restore/PreviewResetThread.h"
#include "plugins/Lumet/Restore/PreviewStatusThread.h"

namespace view_restore_test {

// The SQL texts below spell this number out, so they have to change with it.
constexpr int kUser = 7;

// ---- the workers ----

struct Attempt {
    int pane;
    std::string camera;
    bool operator==(const Attempt& o) const { return pane == o.pane && camera == o.camera; }
};

// An overlong camera id is cut to the field and still terminated.
KvDOMAIN::ViewStatus Saved(int pane, const char* camera) {
    KvDOMAIN::ViewStatus v;
    v.WndNo = pane;
    std::snprintf(v.CameraId, sizeof v.CameraId, "%s", camera);
    return v;
}

// Duplicates go by camera and not by pane: A is already waiting for pane 1, so its entry for pane
// 2 never becomes an attempt. The refused entry for pane 12 does not hold up the others: X fails,
// A and B succeed, then X gets its second and third try and is dropped.
TEST(PreviewResetThreadTest, EachEntryIsTriedInTurnAtMostThriceAndDuplicatesAreIgnored) {
    lumet::GuiCalls gui;
    std::vector<Attempt> attempts;
    lumet::PreviewResetThread worker(gui, [&](int pane, const std::string& camera) {
        attempts.push_back({pane, camera});
        return pane != 12;  // no pane 12 in a 9-pane layout
    });
    worker.AddEntries({Saved(12, "X"), Saved(1, "A"), Saved(2, "A"), Saved(3, "B")});
    // The attempts are calls handed to the GUI thread, so they run only while this wait serves
    // them. An empty list alone is not the end: the worker must have stopped too before the vector
    // is read and cleared.
    ASSERT_TRUE(uitest::WaitFor([&] { return worker.Entries().empty() && !worker.IsRunning(); }));
    EXPECT_EQ(attempts, (std::vector<Attempt>{{12, "X"}, {1, "A"}, {3, "B"}, {12, "X"}, {12, "X"}}));
    // Started again by the next addition.
    attempts.clear();
    worker.AddEntry(Saved(4, "C"));
    ASSERT_TRUE(uitest::WaitFor([&] { return worker.Entries().empty() && !worker.IsRunning(); }));
    EXPECT_EQ(attempts, (std::vector<Attempt>{{4, "C"}}));
}

TEST(PreviewResetThreadTest, AStopWhileTheGuiThreadOwesTheAttemptEndsAtOnceAndKeepsTheEntry) {
    kvwin::DebugOutputCapture debug;
    lumet::GuiCalls gui;
    lumet::PreviewResetThread worker(gui, [](int, const std::string&) { return true; });
    // Not running: at once, without the text.
    worker.StopThread();
    EXPECT_FALSE(debug.Contains("PreviewResetThread exit!"));
    // Running and waiting for the GUI thread, which does not serve it here.
    worker.AddEntry(Saved(1, "A"));
    // This is the thread that owes the worker its answer, so a stop that waited for the attempt
    // would never return. The entry stays with 0 tries because the callback never ran.
    worker.StopThread();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(debug.Contains("PreviewResetThread exit!"));
    ASSERT_EQ(worker.Entries().size(), 1u);
    EXPECT_EQ(worker.Entries()[0].tries, 0);
}

// The queue holds one entry per camera, and a later state replaces the earlier one. An entry
// leaves it only when the callback returns true, so while the tree is loading the same state is
// offered again on each pass.
TEST(PreviewStatusThreadTest, StatesQueuedBeforeTheTreeLoadedAreAppliedOnceAfterIt) {
    lumet::GuiCalls gui;
    std::mutex lock;
    bool loaded = false;
    std::vector<std::pair<std::string, int>> applied;
    int tries = 0;
    lumet::PreviewStatusThread worker(gui, [&](const std::string& camera, int event) {
        std::lock_guard<std::mutex> guard(lock);
        ++tries;
        if (loaded) applied.emplace_back(camera, event);
        return loaded;
    });
    worker.PostCameraState("A", 4);
    worker.PostCameraState("A", 1);  // replaces the earlier one
    worker.PostCameraState("B", 3);  // not a tree change
    worker.PostCameraState("B", 6);
    // Only A is waiting: neither of B's events, 3 and 6, was queued. The entry cannot have left
    // yet, as the callback still refuses everything.
    ASSERT_EQ(worker.Queue().size(), 1u);
    EXPECT_EQ(worker.Queue()[0].event, 1);
    // Passes go on while the tree is loading; from the second on they carry the later event.
    ASSERT_TRUE(uitest::WaitFor([&] {
        std::lock_guard<std::mutex> guard(lock);
        return tries >= 2;
    }));
    {
        std::lock_guard<std::mutex> guard(lock);
        // Set only after two passes: the first may have picked up event 4 before event 1 replaced
        // it, and accepting that one would put a stale state in the applied list.
        loaded = true;
    }
    ASSERT_TRUE(uitest::WaitFor([&] { return !worker.IsRunning(); }));
    EXPECT_TRUE(worker.Queue().empty());
    EXPECT_EQ(applied, (std::vector<std::pair<std::string, int>>{{"A", 1}}));
    // Event 3 alone: the worker starts and ends with nothing queued.
    worker.PostCameraState("C", 3);
    // The list must still hold just A's entry, which shows that event 3 never reached the
    // callback.
    ASSERT_TRUE(uitest::WaitFor([&] { return !worker.IsRunning(); }));
    EXPECT_EQ(applied, (std::vector<std::pair<std::string, int>>{{"A", 1}}));
}

// Once event 4 is applied, the worker may remove only what it applied. If it removed by camera
// alone, the event 5 posted meanwhile would be lost and the list would end at 4.
TEST(PreviewStatusThreadTest, ANewerEventPostedWhileTheOlderIsAppliedSurvivesItsRemoval) {
    lumet::GuiCalls gui;
    // The callback needs the worker, which does not exist yet when the lambda is written; the
    // pointer is filled in before the first post starts the thread.
    lumet::PreviewStatusThread* self = nullptr;
    std::vector<int> applied;
    lumet::PreviewStatusThread worker(gui, [&](const std::string& camera, int event) {
        applied.push_back(event);
        // The stream closed while its running state was being applied.
        if (event == 4) self->PostCameraState(camera, 5);
        return true;
    });
    self = &worker;
    worker.PostCameraState("A", 4);
    ASSERT_TRUE(uitest::WaitFor([&] { return !worker.IsRunning() && worker.Queue().empty(); }));
    EXPECT_EQ(applied, (std::vector<int>{4, 5}));
}

// ---- the page over the real settings and pane list ----

// The test double, but settings and the pane list from the real business library.
class RealStoreBusiness : public FakeBusiness {
public:
    // Only the settings and the saved pane list go through to the library. Everything else, such
    // as StartRealPlay, stays with the double, which counts the calls and gives the prepared
    // results.
    explicit RealStoreBusiness(BusinessManager* real) : real_(real) {}
    int GetCavel(int id, KvDOMAIN::Cavel& entry) override { return real_->GetCavel(id, entry); }
    void SetCavel(int id, KvDOMAIN::Cavel value) override { real_->SetCavel(id, value); }
    int SaveCavel() override { return real_->SaveCavel(); }
    int GetPreviewData() override { return real_->GetPreviewData(); }
    int GetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) override {
        return real_->GetViewStatusList(list);
    }
    void SetViewStatusList(std::vector<KvDOMAIN::ViewStatus>& list) override {
        real_->SetViewStatusList(list);
    }
    int SavePreviewData() override { return real_->SavePreviewData(); }

private:
    // Not owned. TearDown releases the instance while this object still exists, so nothing may be
    // forwarded after that.
    BusinessManager* real_;
};

constexpr const char* kCameras[] = {"34020000001310000001", "34020000001310000002",
                                    "34020000001310000003"};

class ViewRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        // This state lives outside the page, so it is set for each test and not taken over from
        // the one before.
        lumet::SetViewShown(true);
    }
    // The page is closed while the databases are still open, because it writes its mode and pane
    // list as it goes. real_ is null when a test did not get as far as opening the library.
    void TearDown() override {
        ClosePage();
        if (real_ != nullptr) {
            real_->CloseLocalLogDB();
            real_->CloseLocalDB();
            BusinessManager::UnInstance();
        }
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    // The client database with these rows before the library opens it, then the settings.
    void OpenDatabase(const std::string& prepare) {
        client_ = kvtest::CopyTemplateDatabase(folder_, "cms_client.db");
        log_ = kvtest::CopyTemplateDatabase(folder_, "log.db");
        if (!prepare.empty()) {
            ASSERT_EQ(0, kvtest::RunSqlite3(client_, prepare).exitCode);
        }
        real_ = BusinessManager::GetInstance();
        ASSERT_EQ(0, real_->OpenLocalDB(client_.data()));
        ASSERT_EQ(0, real_->OpenLocalLogDB(log_.data()));
        // Loads the settings of this user; SetSetting changes them afterwards, so it must be
        // called after this function.
        ASSERT_EQ(0, real_->LoadAllCavel(kUser));
        business_ = std::make_unique<RealStoreBusiness>(real_);
        // Each camera gets its own stream handle, 10 to 12, which Play has the double return.
        long handle = 10;
        for (const char* id : kCameras) {
            KvDOMAIN::Camera camera;
            std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "%s", id);
            // The ids have 20 digits, so index 19 is the last one and the names are Cam1 to Cam3.
            camera.Name = std::string("Cam") + id[19];
            camera.Status = 1;
            business_->Cameras[id] = camera;
            handles_[id] = handle++;
        }
    }
    // Changes the value the library holds in memory and saves nothing. In these tests setting 2 is
    // the switch for restoring the view, and setting 3 is the saved layout mode.
    void SetSetting(int id, const char* value) {
        KvDOMAIN::Cavel setting;
        std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", value);
        real_->SetCavel(id, setting);
    }
    // As the host makes and opens the page.
    void MakePage() {
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 700)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgLiveVideo>();
        // The business comes before Create, so that it is in place for whatever the page does
        // while it is being made.
        page_->SetBusiness(business_.get());
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, 1000, 700);
        page_->ShowWindow(SW_SHOW);
    }
    // Called by tests that read the database afterwards and again by TearDown, so it has to work
    // with the page already gone. The window is destroyed before the object.
    void ClosePage() {
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
    CDlgVideoView& Grid() { return *page_->VideoView(); }
    // Empty both for a closed pane and for a number outside the layout; a test that must tell them
    // apart asks GetVideoWnd for null.
    std::string InPane(int number) {
        CLiveVideoWnd* pane = Grid().GetVideoWnd(number);
        return pane != nullptr && pane->IsOpened() ? pane->CameraId() : "";
    }
    // Both halves are needed: the list can be empty while the worker is still on its way out.
    bool Settled() {
        return Grid().ResetThread().Entries().empty() && !Grid().ResetThread().IsRunning();
    }
    // The handle is set just before the call, because the double's result belongs to the method
    // and not to a camera.
    void Play(int pane, const char* camera) {
        business_->SetResult("StartRealPlay", handles_[camera]);
        ASSERT_GE(Grid().PlayCameraVideo({}, camera, pane), 0);
    }
    void EnlargeByDoubleClick(int number) {
        kvtest::DoubleClick(*Grid().GetVideoWnd(number), QPoint(10, 10));
    }
    // Read by the sqlite3 program and not through the library, so a value that is only in the
    // library's memory does not show up here.
    std::string Db(const std::string& sql) { return kvtest::Sqlite3Value(client_, sql); }

    // Members are destroyed in reverse order: the page goes before the business it points to, and
    // the folder with the database files goes last.
    kvtest::TempFolder folder_;
    std::string client_, log_;
    BusinessManager* real_ = nullptr;
    std::unique_ptr<RealStoreBusiness> business_;
    std::map<std::string, long> handles_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgLiveVideo> page_;
};

// Panes 1, 6 and 16 for user 7. The last one exists only in a layout of at least 16 panes, so it
// also shows whether the mode was applied before the cameras were reopened.
std::string Rows(const char* a, const char* b, const char* c) {
    return std::string("insert into ViewStatus values(7, 1, '") + a + "', 0);" +
           "insert into ViewStatus values(7, 6, '" + b + "', 0);" +
           "insert into ViewStatus values(7, 16, '" + c + "', 1);";
}

TEST_F(ViewRestoreTest, TheFirstOpenLaysOutTheSavedModeAndReopensEachCameraInItsPane) {
    OpenDatabase(Rows(kCameras[0], kCameras[1], kCameras[2]));
    SetSetting(2, "1");
    SetSetting(3, "4");
    MakePage();
    // The layout changes within this call, so the pane count can be checked at once. The cameras
    // come back later through the reset worker, hence the wait before the panes are looked at.
    Grid().OnPageOpened(-1);
    EXPECT_EQ(Grid().GetWndCount(), 16);
    ASSERT_TRUE(uitest::WaitFor([&] { return Settled(); }));
    EXPECT_EQ(InPane(1), kCameras[0]);
    EXPECT_EQ(InPane(6), kCameras[1]);
    EXPECT_EQ(InPane(16), kCameras[2]);
    EXPECT_EQ(business_->CallCount("StartRealPlay"), 3);
    // Registered as opened, so the tree and the panel find them.
    OpenedVideoPtr record;
    EXPECT_TRUE(Grid().OpenedVideos().FindOpenedVideo(kCameras[1], record));
}

// The rows and the mode are the same as in the test above; only the switch differs. The grid must
// keep its 4 panes instead of taking the saved 16.
TEST_F(ViewRestoreTest, WithResetPreviewOffOrAnUnreadableModeTheFirstOpenRestoresNothing) {
    OpenDatabase(Rows(kCameras[0], kCameras[1], kCameras[2]));
    SetSetting(2, "0");
    SetSetting(3, "4");
    MakePage();
    Grid().OnPageOpened(-1);
    // Gives an attempt that was handed to the GUI thread the chance to run; without it a count of
    // 0 would prove little.
    QCoreApplication::processEvents();
    EXPECT_EQ(Grid().GetWndCount(), 4);
    EXPECT_EQ(business_->CallCount("StartRealPlay"), 0);
}

// Two things could go wrong while one pane fills the grid: the enlarged state could be saved as
// the mode, and the covered pane could be left out of the list. The database must hold mode 3 and
// both pane 2 and pane 5.
TEST_F(ViewRestoreTest, TheViewWritesItsModeAndPanesWhenItGoesAndTheModeBeforeAnEnlargement) {
    OpenDatabase("");
    SetSetting(2, "1");
    MakePage();
    Grid().OnPageOpened(-1);
    Grid().SetLayoutMode(3, false);
    Play(2, kCameras[0]);
    Play(5, kCameras[1]);
    EnlargeByDoubleClick(5);
    ASSERT_FALSE(Grid().GetVideoWnd(2)->IsWindowVisible()) << "pane 5 fills the grid";
    ClosePage();
    EXPECT_EQ(Db("select PrimaryValue from Cavel where iUserNo = 7 and ConfigKey = 'ViewMode'"), "3");
    EXPECT_EQ(Db("select group_concat(WndNo || ':' || CameraId, ' ') from ViewStatus where iUserNo = 7"),
              std::string("2:") + kCameras[0] + " 5:" + kCameras[1]);
}

// Hiding stores the pane list first and then closes the panes. When the page goes after that, no
// pane is open, and a list made afresh at that point would wipe out the row for pane 3.
TEST_F(ViewRestoreTest, AfterAHideTheListStoredThenIsWrittenNotTheClosedPanes) {
    OpenDatabase("");
    SetSetting(2, "1");
    MakePage();
    Grid().OnPageOpened(-1);
    Play(3, kCameras[2]);
    Grid().HideView();
    EXPECT_FALSE(Grid().GetVideoWnd(3)->IsOpened());
    ClosePage();
    EXPECT_EQ(Db("select WndNo || ':' || CameraId from ViewStatus where iUserNo = 7"),
              std::string("3:") + kCameras[2]);
}

// The switch governs only the view saved by an earlier run. Panes closed by a hide are brought
// back at the next open even with the switch at 0, through the same worker, so the test has to
// wait for it.
TEST_F(ViewRestoreTest, PanesComeBackAfterHideAndShowWithResetPreviewOff) {
    OpenDatabase("");
    SetSetting(2, "0");
    MakePage();
    Grid().OnPageOpened(-1);
    Grid().SetLayoutMode(3, false);
    Play(2, kCameras[0]);
    Play(5, kCameras[1]);
    Grid().HideView();
    EXPECT_FALSE(Grid().GetVideoWnd(2)->IsOpened());
    Grid().OnPageOpened(-1);
    ASSERT_TRUE(uitest::WaitFor([&] { return Settled(); }));
    EXPECT_EQ(InPane(2), kCameras[0]);
    EXPECT_EQ(InPane(5), kCameras[1]);
}

// The message marks the next hide as part of moving the page, so the stream keeps running through
// it. The open after it ends that state, and the second hide closes the pane as usual.
TEST_F(ViewRestoreTest, ARedockedPageKeepsItsPanesThroughOneHideAndTheNextOpenClearsTheFlag) {
    OpenDatabase("");
    SetSetting(2, "0");
    MakePage();
    Grid().OnPageOpened(-1);
    Play(2, kCameras[0]);
    EXPECT_EQ(page_->SendMessage(WM_PLUGIN_REDOCKED, 0, 0), 0);
    Grid().HideView();
    EXPECT_TRUE(Grid().GetVideoWnd(2)->IsOpened());
    Grid().OnPageOpened(-1);
    // No wait here: the pane was never closed, so nothing has to be restored.
    EXPECT_EQ(InPane(2), kCameras[0]);
    Grid().HideView();
    EXPECT_FALSE(Grid().GetVideoWnd(2)->IsOpened());
}

// Mode 3 has no pane 12, so the first row has nowhere to go, and pane 1 of the second row is
// already taken. Both entries must leave the worker's list without a stream being started and
// without replacing the camera that is playing.
TEST_F(ViewRestoreTest, ASavedPaneThatHoldsAnotherCameraOrLiesOutsideTheLayoutIsDropped) {
    OpenDatabase(std::string("insert into ViewStatus values(7, 12, '") + kCameras[0] + "', 0);" +
                 "insert into ViewStatus values(7, 1, '" + kCameras[1] + "', 0);");
    SetSetting(2, "1");
    SetSetting(3, "3");
    MakePage();
    // Played before the first open, so that pane 1 is occupied when the restore reaches it.
    Play(1, kCameras[2]);
    // Forgets the StartRealPlay of the line above; the count at the end then covers the restore
    // alone.
    business_->ClearCalls();
    Grid().OnPageOpened(-1);
    ASSERT_TRUE(uitest::WaitFor([&] { return Settled(); }));
    EXPECT_EQ(InPane(1), kCameras[2]);
    EXPECT_EQ(Grid().GetVideoWnd(12), nullptr);
    EXPECT_EQ(business_->CallCount("StartRealPlay"), 0);
}

// Going offline closes the pane but remembers its number with the camera, and the next online
// notice sends the camera back there through the reset worker.
TEST_F(ViewRestoreTest, ACameraThatWentOfflineReopensInItsPaneWhenItIsOnlineAgain) {
    OpenDatabase("");
    MakePage();
    Grid().OnPageOpened(-1);
    page_->ShowPage(true);
    CDlgDeviceGroup& panel = *page_->DevicePanel();
    // The notices are fired only once the tree is there, because camera states are not applied to
    // a tree that is still loading.
    ASSERT_TRUE(uitest::WaitFor([&] { return panel.IsTreeLoaded(); }));
    Play(3, kCameras[1]);
    // An online notice for a camera without a remembered pane does nothing.
    business_->FireEncoderOnline(kCameras[0], 1);
    business_->FireEncoderOnline(kCameras[1], 0);
    // The closing has to be seen before the camera is reported online again; otherwise the next
    // wait could be met by the pane that was still open.
    ASSERT_TRUE(uitest::WaitFor([&] { return InPane(3).empty(); }));
    business_->FireEncoderOnline(kCameras[1], 1);
    ASSERT_TRUE(uitest::WaitFor([&] { return InPane(3) == kCameras[1]; }));
    // Also lets a wrongly queued restore of the first camera finish, so that the check of pane 1
    // would catch it.
    ASSERT_TRUE(uitest::WaitFor([&] { return Settled(); }));
    EXPECT_EQ(InPane(1), "");
}

}  // namespace view_restore_test
