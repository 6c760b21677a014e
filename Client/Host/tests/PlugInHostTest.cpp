// The plug-in host against real modules built for the test: which files become records, what
// each export gives when a module lacks it, the completion notice and the shutdown calls.
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Host/PlugInManager.h"
#include "Client/Host/tests/HostTestSupport.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/TempFolder.h"

namespace plugin_host_test {

// Taken from the range above WM_USER, which is meant for private messages, so it does not collide
// with a system message.
constexpr UINT kLoaded = WM_USER + 4242;

// Gives each test its own manager over the shared module folder. Tests that need the notice go
// through LoadAndWait; the others call LoadFolder directly on the test thread and need no waiting.
class PlugInHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(hosttest::ModuleFolder().empty()) << "the test modules did not build";
        manager_.SetFolder(hosttest::ModuleFolder());
        // Must be set before StartLoading, since the thread reads the delay when it begins.
        manager_.Loader().SetStartDelayMs(0);
    }
    void TearDown() override {
        std::vector<int> ids;
        manager_.GetIds(ids);
        // Notes and preset results live in the modules, not in the manager, so they are cleared
        // here to keep them out of the next test.
        for (int id : ids)
            hosttest::Reset(*manager_.Find(id));
    }

    // Loads through the loading thread and waits for its notice.
    std::vector<uitest::Received> LoadAndWait() {
        uitest::RecordingWnd window;
        EXPECT_TRUE(window.CreatePopup(RECT{0, 0, 10, 10}));
        // The target is set before the start: with no delay the thread could otherwise finish the
        // scan and find no window to notify.
        manager_.SetLoadNotify(kLoaded, window.GetSafeHwnd());
        EXPECT_TRUE(manager_.StartLoading());
        EXPECT_TRUE(uitest::WaitFor([&] { return !window.Of(kLoaded).empty(); }));
        return window.Of(kLoaded);
    }

    CPlugInManager manager_;
};

TEST_F(PlugInHost, EachLibraryBecomesOneRecordPerIdentifierAndTheRestIsSkipped) {
    const auto notices = LoadAndWait();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, 1u);
    std::vector<int> ids;
    manager_.GetIds(ids);
    // Eight modules give seven identifiers, because DupA and DupB share 1003; the text file named
    // like a library adds none.
    EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1009, 1011}));

    // The first of two modules with one identifier keeps it.
    std::string name;
    manager_.Find(1003)->GetPlugInName(name);
    EXPECT_EQ(name, "DupA");
    // A failing InitPlugIn leaves the module registered with handle 0.
    EXPECT_EQ(manager_.Find(1004)->Handle(), 0);
    EXPECT_EQ(manager_.Find(1001)->Handle(), 7);
    EXPECT_NE(hosttest::Calls(*manager_.Find(1001)).find("InitPlugIn:nohost"), std::string::npos)
        << "no host interface was set for this manager";
    // Only the low 16 bits of the identifier count.
    EXPECT_EQ(manager_.Find(1005)->Id(), 1005);
}

TEST_F(PlugInHost, AnEmptyOrMissingFolderStillPostsTheNoticeWithOne) {
    const kvtest::TempFolder base;
    // One folder exists but is empty, the other does not exist. Each round has its own manager, so
    // nothing loaded in one can hide a result of the other.
    for (const std::string& folder : {base.Path(), base.File("missing")}) {
        CPlugInManager manager;
        manager.SetFolder(folder);
        manager.Loader().SetStartDelayMs(0);
        uitest::RecordingWnd window;
        ASSERT_TRUE(window.CreatePopup(RECT{0, 0, 10, 10}));
        manager.SetLoadNotify(kLoaded, window.GetSafeHwnd());
        ASSERT_TRUE(manager.StartLoading());
        ASSERT_TRUE(uitest::WaitFor([&] { return !window.Of(kLoaded).empty(); })) << folder;
        EXPECT_EQ(window.Of(kLoaded)[0].wParam, 1u);
        std::vector<int> ids;
        manager.GetIds(ids);
        EXPECT_TRUE(ids.empty());
    }
}

TEST_F(PlugInHost, AFolderWritableByOthersIsNotLoaded) {
    struct stat st {};
    ASSERT_EQ(stat(hosttest::ModuleFolder().c_str(), &st), 0);
    // Adds write permission for others and keeps the remaining bits, so a mode of 0755 becomes
    // 0757.
    ASSERT_EQ(chmod(hosttest::ModuleFolder().c_str(), st.st_mode | S_IWOTH), 0);
    const auto notices = LoadAndWait();
    // The mode is put back before the assertions, because a failing ASSERT leaves the function at
    // once and the other tests of this process use the same folder.
    chmod(hosttest::ModuleFolder().c_str(), st.st_mode);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].wParam, 1u);
    std::vector<int> ids;
    manager_.GetIds(ids);
    EXPECT_TRUE(ids.empty());
}

TEST_F(PlugInHost, MissingExportsGiveTheHostsFixedResults) {
    manager_.LoadFolder();
    CPlugIn& sparse = *manager_.Find(1005);
    // A preset text shows that a getter without its export leaves the string alone; one that
    // cleared it would fail the comparison.
    std::string text = "kept";
    sparse.GetPlugInName(text);
    sparse.GetPlugInComment(text);
    sparse.GetPlugInSubComment(text);
    EXPECT_EQ(text, "kept");
    MSG msg;
    struct Case {
        const char* export_;
        int result;
        int expected;
    };
    // The calls run while the table is being filled, from top to bottom, since braced initialisers
    // are evaluated in order. InitPlugIn therefore comes first, and DestroyWnd and UnInitPlugIn
    // come last.
    const Case cases[] = {
        {"InitPlugIn", sparse.InitPlugIn(nullptr, nullptr), -1},
        {"CreateWnd", sparse.CreateWnd(0, 0, 0, 10, 10, true), 0},
        {"OpenWnd", sparse.OpenWnd(-1), -4},
        {"CloseWnd", sparse.CloseWnd(), -4},
        {"GetWndHandle", static_cast<int>(sparse.GetWndHandle()), 0},
        {"PlugInPreTranslateMessage", sparse.PreTranslateMessage(&msg) ? 1 : 0, 0},
        {"JudegePrivilege", sparse.JudegePrivilege(), -1200},
        {"PlayVideo", sparse.PlayVideo("34020000001310000001"), 0},
        {"PlayRemoteRecord", sparse.PlayRemoteRecord(PlayRecordMap{}), 0},
        {"NotiyAlarmInfo", sparse.NotiyAlarmInfo(std::make_unique<AlarmPopupInfo>()), 0},
        {"MaximizeAlarm", sparse.MaximizeAlarm(0), 0},
        {"GetPanelBitMapId", sparse.GetPanelBitMapId(), 0},
        {"GetNavigationBitMapId", sparse.GetNavigationBitMapId(), 0},
        {"GetMenuBitmapId", sparse.GetMenuBitmapId(), 0},
        {"DestroyWnd", sparse.DestroyWnd(), -4},
        {"UnInitPlugIn", sparse.UnInitPlugIn(), -4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.export_;
    sparse.ShowWindow(true);
    EXPECT_FALSE(sparse.IsVisible()) << "a missing ShowWindow changes nothing";
    EXPECT_FALSE(sparse.IsOpen());

    // A record with no module behind it answers differently from one whose module lacks the
    // export: InitPlugIn gives -5 instead of -1, and CreateWnd gives -1 instead of 0.
    CPlugIn unloaded;
    EXPECT_EQ(unloaded.InitPlugIn(nullptr, nullptr), -5);
    EXPECT_EQ(unloaded.CreateWnd(0, 0, 0, 10, 10, true), -1);
}

TEST_F(PlugInHost, OpenAndCloseMoveTheFlagsOnlyOnSuccess) {
    manager_.LoadFolder();
    CPlugIn& complete = *manager_.Find(1001);
    hosttest::Reset(complete);
    // The module is made to refuse, so the open flag and the manager's current identifier must
    // stay as they were; the same call with result 0 then moves both.
    hosttest::SetResult(complete, "OpenWnd", -5);
    EXPECT_FALSE(manager_.OpenWnd(1001, -1));
    EXPECT_FALSE(complete.IsOpen());
    EXPECT_EQ(manager_.CurrentId(), 0);
    hosttest::SetResult(complete, "OpenWnd", 0);
    EXPECT_TRUE(manager_.OpenWnd(1001, -1));
    EXPECT_TRUE(complete.IsOpen() && complete.IsVisible());
    EXPECT_EQ(manager_.CurrentId(), 1001);
    EXPECT_TRUE(manager_.CloseWnd(1001));
    EXPECT_FALSE(complete.IsOpen() || complete.IsVisible());
    EXPECT_EQ(manager_.CurrentId(), 0);
    // Identifiers without a record.
    EXPECT_FALSE(manager_.OpenWnd(4711, -1));
    EXPECT_EQ(manager_.CreateWnd(4711, 0, 0, 0, 1, 1, true), -1);
    // Without any plug-in the three calls that need a certain page give -5, while MaximizeAlarm
    // gives 0.
    CPlugInManager empty;
    EXPECT_EQ(empty.PlayVideo("x"), -5);
    EXPECT_EQ(empty.PlayRemoteRecord(PlayRecordMap{}), -5);
    EXPECT_EQ(empty.NotifyAlarmInfo(std::make_unique<AlarmPopupInfo>()), -5);
    EXPECT_EQ(empty.MaximizeAlarm(0), 0);
    hosttest::Reset(complete);
}

TEST_F(PlugInHost, ResizeSkipsTheDetachedAndMessagesReachEveryModule) {
    manager_.LoadFolder();
    CPlugIn& complete = *manager_.Find(1001);
    CPlugIn& playback = *manager_.Find(1002);
    hosttest::Reset(complete);
    hosttest::Reset(playback);
    manager_.SetDetachedIds({1002});
    manager_.ResizeAll(1, 8, 101, 208);
    // The edges arrive as a position and a size: 101 - 1 = 100 wide and 208 - 8 = 200 high. The
    // leading 7 is the handle the module returned from InitPlugIn.
    EXPECT_EQ(hosttest::Calls(complete), "SetWindowPos:7:1,8,100,200;");
    EXPECT_EQ(hosttest::Calls(playback), "");
    MSG msg;
    msg.message = WM_HOST_LINK_LOST;
    // Being detached exempts a module from resizing only: 1002 is still in the detached list and
    // must see this message.
    EXPECT_TRUE(manager_.PreTranslateMessage(&msg));
    EXPECT_EQ(hosttest::Calls(playback), "Pre2036:7;");
    hosttest::Reset(complete);
    hosttest::Reset(playback);
}

TEST_F(PlugInHost, TheAlarmRecordGoesToTheModuleOnlyWithAValidHandle) {
    manager_.LoadFolder();
    CPlugIn& complete = *manager_.Find(1001);
    hosttest::Reset(complete);
    auto record = std::make_unique<AlarmPopupInfo>();
    record->alarmSource = "Gate";
    EXPECT_EQ(manager_.NotifyAlarmInfo(std::move(record)), 0);
    // The note carries the record's alarmSource, "Gate", which shows that the module received this
    // very record along with its handle 7.
    EXPECT_EQ(hosttest::Calls(complete), "NotiyAlarmInfoGate:7;");
    // The failing module has handle 0: it refuses, and the record stays with the host, which
    // deletes it (the sanitizer builds see a leak or a double delete otherwise).
    CPlugIn& failing = *manager_.Find(1004);
    EXPECT_EQ(failing.NotiyAlarmInfo(std::make_unique<AlarmPopupInfo>()), -4);
    // An empty record is refused with -1 even though this module's handle is valid.
    EXPECT_EQ(complete.NotiyAlarmInfo(nullptr), -1);
    hosttest::Reset(complete);
}

TEST_F(PlugInHost, ShutdownDestroysWindowsThenUninitialisesInitialisedModules) {
    manager_.LoadFolder();
    // The pointers are fetched before the shutdown and used after it to read the notes, so the
    // test relies on the records and their modules outlasting UnInitAll.
    std::vector<CPlugIn*> plugIns = {manager_.Find(1001), manager_.Find(1002), manager_.Find(1003),
                                     manager_.Find(1004)};
    for (CPlugIn* p : plugIns)
        hosttest::Reset(*p);
    manager_.DestroyAllWindows();
    manager_.UnInitAll();
    manager_.UnInitAll();  // once only
    // Each note appears once and in this order: the window goes before the module is
    // uninitialised, and the second UnInitAll adds nothing.
    EXPECT_EQ(hosttest::Calls(*plugIns[0]), "DestroyWnd:7;UnInitPlugIn:7;");
    // DestroyWnd is called even with handle 0, but UnInitPlugIn is left out because InitPlugIn
    // failed for this module.
    EXPECT_EQ(hosttest::Calls(*plugIns[3]), "DestroyWnd:0;") << "never initialised";
    EXPECT_EQ(hosttest::Calls(*plugIns[2]), "DestroyWnd:7;UnInitPlugIn:7;");
    for (CPlugIn* p : plugIns)
        hosttest::Reset(*p);
}

}  // namespace plugin_host_test
