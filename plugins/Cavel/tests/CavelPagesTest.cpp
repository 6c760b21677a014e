// The configuration panel and its pages against the business double, driven through their
// controls: what each page loads, what it counts as changed, what a save hands over, and
// when the panel asks.
#include <gtest/gtest.h>

#include <cstring>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Audio/PlaySound.h"
#include "plugins/Cavel/tests/CavelTestSupport.h"

namespace cavel_pages_test {

using cavel::CAlarmWnd;
using cavel::CBasicWnd;
using cavel::CFileWnd;

// A sound file the build made, for the chooser to pick.
std::string Sound(const char* name) { return std::string(KV_BIN_DIR) + "/alarmsound/" + name; }

// The record is zeroed first, so fields other than PrimaryValue hold the same content in every
// value a test makes.
KvDOMAIN::Cavel Value(const char* text) {
    KvDOMAIN::Cavel value{};
    std::strcpy(value.PrimaryValue, text);
    return value;
}

// Seeds the business double before a panel exists, because the pages read their settings while the
// panel host is built. A test that needs other stored values changes business_ first and then
// calls Host(). General(), Files() and Alarms() go through Host() as well, so the first of them to
// be called builds the panel and fixes what it loaded.
class CavelPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_.Use("Nocta");
        // Keys the tests rely on: 1 is the tool bar box, 5 the preview count, 35 the days logs are
        // kept, 8 the capture folder and 7 the recording folder. Key 29, the fixed tool bar, is
        // left out here and set by the test that needs it.
        business_.Cavels[1] = Value("1");
        business_.Cavels[5] = Value("16");
        business_.Cavels[27] = Value("30");
        business_.Cavels[35] = Value("60");
        business_.Cavels[8] = Value("/snap/");
        business_.Cavels[7] = Value("/rec/");
        business_.Cavels[6] = Value("/down/");
        // The order of these rows is the order of the type list: index 0 is type 1, index 1 is
        // type 3 and index 2 is type 44.
        for (int type : {1, 3, 44}) {
            ALARM_TYPE_INFO row;
            row.nAlarmType = type;
            business_.AlarmTypes.push_back(row);
        }
    }
    caveltest::PanelHost& Host() {
        // Built on first use and then kept, so later calls reach the same panel with its unsaved
        // edits. After host_.reset() the next call builds a new one, which loads the settings
        // again.
        if (!host_) host_ = std::make_unique<caveltest::PanelHost>(&business_, skin_.Module());
        return *host_;
    }
    CBasicWnd& General() { return Host().Panel().General(); }
    CFileWnd& Files() { return Host().Panel().Files(); }
    CAlarmWnd& Alarms() { return Host().Panel().AlarmSounds(); }
    std::string Primary(int id) { return business_.Cavels[id].PrimaryValue; }
    // The panel was given the business double and the skin module, so it goes before both.
    void TearDown() override { host_.reset(); }

    pagetest::SkinUser skin_;
    FakeBusiness business_;
    std::unique_ptr<caveltest::PanelHost> host_;
};

TEST_F(CavelPagesTest, SavingUnchangedWritesNothingAndStillReportsSuccess) {
    pagetest::MessageAnswers answers;
    business_.ClearCalls();
    Host();
    // Loading may call SetCavel on its own, as it does for a missing keep time. Clearing after
    // Host() leaves the counts below to the save alone.
    business_.ClearCalls();
    pagetest::Click(General().SaveButton());
    EXPECT_EQ(General().TipText(), "常用配置保存成功!");
    EXPECT_EQ(business_.CallCount("SetCavel"), 0);
    EXPECT_EQ(business_.CallCount("SaveCavel"), 0);
    EXPECT_EQ(business_.CallCount("WriteLocalLog"), 0);
}

TEST_F(CavelPagesTest, AChangedKeepTimeIsSavedWithOneLogRow) {
    Host();
    // Index 2 is 90 days; against the stored 60 it makes the page modified.
    General().ListControl(CBasicWnd::kKeepDays).SetCurSel(2);
    ASSERT_TRUE(General().IsModified());
    pagetest::Click(General().SaveButton());
    EXPECT_EQ(Primary(35), "90");
    EXPECT_EQ(business_.CallCount("SaveCavel"), 1);
    ASSERT_EQ(business_.LocalLogs.size(), 1u);
    EXPECT_EQ(business_.LocalLogs[0].szDesc, "常用配置保存操作");
    EXPECT_EQ(business_.LocalLogs[0].szNote, "成功");
    EXPECT_EQ(business_.LocalLogs[0].nType, 1);
    EXPECT_FALSE(General().IsModified());
}

TEST_F(CavelPagesTest, AFailedSaveKeepsTheChangeAndSaysSo) {
    // Loading does not call SaveCavel, so this result first shows when the button is clicked. The
    // page then still writes its one log row, with the failure note, and stays modified so that
    // another save can try again.
    business_.SetResult("SaveCavel", -206);
    Host();
    General().ListControl(CBasicWnd::kKeepDays).SetCurSel(2);
    pagetest::Click(General().SaveButton());
    EXPECT_EQ(General().TipText(), "常用配置保存失败!");
    ASSERT_EQ(business_.LocalLogs.size(), 1u);
    EXPECT_EQ(business_.LocalLogs[0].szNote, "失败");
    EXPECT_TRUE(General().IsModified());
}

TEST_F(CavelPagesTest, AnUnlistedPreviewCountShowsSixteenAndStaysStored) {
    // 7 is not an entry of the list. The page shows 16 in its place but does not count that as a
    // change, so a save caused by another setting must not write the shown 16 over the stored 7.
    business_.Cavels[5] = Value("7");
    Host();
    EXPECT_EQ(General().ListControl(CBasicWnd::kMaxPreview).GetWindowText(), "16");
    EXPECT_FALSE(General().IsModified());
    General().ListControl(CBasicWnd::kKeepDays).SetCurSel(0);
    pagetest::Click(General().SaveButton());
    EXPECT_EQ(Primary(5), "7");
}

TEST_F(CavelPagesTest, AMissingKeepTimeIsHandedOverAsThirtyAtLoad) {
    // With no row for key 35 the page does more than show 30: it hands 30 to the business layer
    // with SetCavel while loading. SaveCavel is not called, so storing it is left to a later save.
    business_.Cavels.erase(35);
    Host();
    EXPECT_EQ(General().ListControl(CBasicWnd::kKeepDays).GetWindowText(), "30");
    const FakeCall set = business_.LastCall("SetCavel");
    ASSERT_EQ(set.Operation, "SetCavel");
    EXPECT_EQ(set.Arg<int>(0), 35);
    EXPECT_STREQ(set.Arg<KvDOMAIN::Cavel>(1).PrimaryValue, "30");
    EXPECT_EQ(business_.CallCount("SaveCavel"), 0);
}

TEST_F(CavelPagesTest, AStoredKeepTimeThatIsNoNumberOfDaysIsReplacedByThirtyAtLoad) {
    // 0 and -5 are numbers but no count of days, and 30x starts with one. A parser that stops at
    // the first non-digit would read 30x as 30 and see nothing to replace; the expected extra
    // SetCavel call rules that out.
    for (const char* stored : {"0", "abc", "-5", "30x", ""}) {
        business_.Cavels[35] = Value(stored);
        // Calls pile up over the loop, since nothing clears them, so each round compares with its
        // own starting count.
        const int before = business_.CallCount("SetCavel");
        Host();
        EXPECT_EQ(business_.CallCount("SetCavel"), before + 1) << stored;
        EXPECT_EQ(General().ListControl(CBasicWnd::kKeepDays).GetWindowText(), "30") << stored;
        const FakeCall set = business_.LastCall("SetCavel");
        ASSERT_EQ(set.Operation, "SetCavel") << stored;
        EXPECT_EQ(set.Arg<int>(0), 35);
        EXPECT_STREQ(set.Arg<KvDOMAIN::Cavel>(1).PrimaryValue, "30") << stored;
        // Drops the panel so that the next round's Host() builds one that loads the next stored
        // text.
        host_.reset();
    }
}

TEST_F(CavelPagesTest, NoReconnectDisablesTheInfoBoxAndPassesZero) {
    Host();
    CButton& info = General().BoxControl(CBasicWnd::kReconnectInfo);
    CComboBox& reconnect = General().ListControl(CBasicWnd::kReconnect);
    EXPECT_TRUE(info.IsWindowEnabled());
    // Index 0 switches reconnecting off: the info box is disabled and the layer gets false with
    // interval 0. Index 3 comes second, so it also shows that the box is enabled again, and passes
    // true with 30000.
    struct Case {
        int index;
        bool enable;
        unsigned interval;
    } const cases[] = {{0, false, 0}, {3, true, 30000}};
    for (const Case& c : cases) {
        reconnect.SetCurSel(c.index);
        // The user's pick reaches the page as the list tells it.
        General().SendMessage(
            WM_COMMAND, MAKEWPARAM(CBasicWnd::kFirstListId + CBasicWnd::kReconnect, CBN_SELCHANGE), 0);
        EXPECT_EQ(info.IsWindowEnabled() != FALSE, c.enable) << c.index;
        // Without this the second round could find the SetReconnectInfo call of the first and pass
        // on a stale record.
        business_.ClearCalls();
        pagetest::Click(General().SaveButton());
        const FakeCall call = business_.LastCall("SetReconnectInfo");
        ASSERT_EQ(call.Operation, "SetReconnectInfo") << c.index;
        EXPECT_EQ(call.Arg<bool>(0), c.enable) << c.index;
        EXPECT_EQ(call.Arg<unsigned>(1), c.interval) << c.index;
    }
}

TEST_F(CavelPagesTest, UncheckingTheToolBarClearsAndDisablesTheFixedBar) {
    // Stored as 1 so the fixed bar starts checked; otherwise its being cleared by the click on the
    // other box could not be seen.
    business_.Cavels[29] = Value("1");
    Host();
    CButton& toolBar = General().BoxControl(CBasicWnd::kToolBar);
    CButton& fixed = General().BoxControl(CBasicWnd::kFixedToolBar);
    ASSERT_EQ(fixed.GetCheck(), BST_CHECKED);
    pagetest::Click(toolBar);
    EXPECT_EQ(toolBar.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(fixed.GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(fixed.IsWindowEnabled());
    pagetest::Click(General().SaveButton());
    EXPECT_EQ(Primary(1), "0");
    // Key 29 goes from 1 to 0 although its own box was never clicked: the save writes the state
    // the tool bar box forced on it.
    EXPECT_EQ(Primary(29), "0");
}

TEST_F(CavelPagesTest, LeavingAModifiedPageAsksOnceAndCancelRevertsIt) {
    pagetest::MessageAnswers answers(IDCANCEL);
    Host();
    Host().ChoosePage(0);  // the shown page: nothing asked
    EXPECT_TRUE(answers.texts.empty());
    pagetest::Click(General().BoxControl(CBasicWnd::kToolBar));
    ASSERT_TRUE(General().IsModified());
    Host().ChoosePage(1);
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], "是否保存常用配置?");
    // Cancel puts the box back to the stored 1 and enables the fixed bar's box again, which the
    // click had disabled. It cancels the edit and not the move: the file page is shown all the
    // same.
    EXPECT_EQ(General().BoxControl(CBasicWnd::kToolBar).GetCheck(), BST_CHECKED);
    EXPECT_TRUE(General().BoxControl(CBasicWnd::kFixedToolBar).IsWindowEnabled());
    EXPECT_TRUE(Files().GetVisible());
    EXPECT_FALSE(General().GetVisible());
    EXPECT_EQ(business_.CallCount("SaveCavel"), 0);
}

TEST_F(CavelPagesTest, ClosingThePanelAsksTheShownPageOnlyAndOkSaves) {
    pagetest::MessageAnswers answers(IDOK);
    Host();
    // Changes the file page while the general page is the one shown, so Close meets two modified
    // pages and has to pick the shown one.
    Files().PathBox(CFileWnd::kCapture).SetWindowText("/shots");
    General().ListControl(CBasicWnd::kKeepDays).SetCurSel(2);
    Host().Panel().Close();
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], "是否保存常用配置?");
    EXPECT_EQ(Primary(35), "90");
    EXPECT_EQ(Primary(8), "/snap/") << "the hidden page asked nothing";
}

TEST_F(CavelPagesTest, AChosenFolderGetsAFinalSlashAndSameFoldersAreNotWritten) {
    Host();
    Host().ChoosePage(1);
    // The chooser returns /tmp without a slash, and the box shows /tmp/ at once. A path typed into
    // a box gets its slash when the page is saved.
    caveltest::PanelHost::ChooserPicks("/tmp");
    pagetest::Click(Files().ChooseButton(CFileWnd::kCapture));
    EXPECT_EQ(Files().PathBox(CFileWnd::kCapture).GetWindowText(), "/tmp/");
    // With its slash added this is /REC/, equal to the stored /rec/ when letter case is ignored,
    // so key 7 is not written. The comparer folder below travels by its own call,
    // SetComparerRecordPath, and so is not among the SetCavel calls counted.
    Files().PathBox(CFileWnd::kRecording).SetWindowText("/REC");
    Files().PathBox(CFileWnd::kComparer).SetWindowText("/cmp");
    business_.ClearCalls();
    pagetest::Click(Files().SaveButton());
    const std::vector<FakeCall> sets = business_.CallsOf("SetCavel");
    ASSERT_EQ(sets.size(), 1u) << "only the capture folder differs";
    EXPECT_EQ(sets[0].Arg<int>(0), 8);
    EXPECT_STREQ(sets[0].Arg<KvDOMAIN::Cavel>(1).PrimaryValue, "/tmp/");
    EXPECT_EQ(business_.LastCall("SetComparerRecordPath").Arg<std::string>(0), "/cmp/");
    EXPECT_EQ(Files().TipText(), "文件配置保存成功!");
}

TEST_F(CavelPagesTest, TheChooseButtonsShowTheirPictureUncutAndSayWhatTheyDoAsTheirTip) {
    Host().ChoosePage(1);
    for (CFileWnd::Row row : {CFileWnd::kCapture, CFileWnd::kRecording, CFileWnd::kComparer}) {
        CPngButton& choose = Files().ChooseButton(row);
        EXPECT_EQ(choose.GetButtonText(), "") << "no caption cut by the 20-pixel button";
        // With an empty caption, the tip is where the button says in words what it does.
        ASSERT_NE(choose.GetToolTip(), nullptr);
        CRect place;
        choose.GetClientRect(&place);
        EXPECT_EQ(place.Width(), 20);
    }
}

TEST_F(CavelPagesTest, AnEmptyOrRefusedFolderStopsTheSaveAtItsRow) {
    pagetest::MessageAnswers answers(IDOK);
    Host();
    Host().ChoosePage(1);
    // Each case spoils one row: an empty text gives that row's request to choose a folder, and a
    // path holding | gives its message about an illegal path. In both cases neither SaveCavel nor
    // SetComparerRecordPath may be called, so a bad row cannot lead to half of the page being
    // stored.
    struct Case {
        CFileWnd::Row row;
        const char* text;
        const char* message;
    } const cases[] = {{CFileWnd::kCapture, "", "请选择抓图文件保存路径!"},
                       {CFileWnd::kDownload, "/a|b", "录像下载存储路径不合法"},
                       {CFileWnd::kComparer, "", "请选择视频对比存储路径!"}};
    for (const Case& c : cases) {
        // Filled before the case's own text goes in, so that an empty comparer box cannot stop a
        // save meant to fail at another row. The last case empties it again with the next line.
        Files().PathBox(CFileWnd::kComparer).SetWindowText("/cmp");
        Files().PathBox(c.row).SetWindowText(c.text);
        answers.texts.clear();
        business_.ClearCalls();
        pagetest::Click(Files().SaveButton());
        ASSERT_EQ(answers.texts.size(), 1u) << c.message;
        EXPECT_EQ(answers.texts[0], c.message);
        EXPECT_EQ(business_.CallCount("SaveCavel"), 0) << c.message;
        EXPECT_EQ(business_.CallCount("SetComparerRecordPath"), 0) << c.message;
        // Brings back the loaded folders, or the spoiled row would stop the next case before its
        // own row was reached.
        Files().RevertChanges();
    }
}

TEST_F(CavelPagesTest, ATypeWithoutASoundShowsItsDefaultBesideTheProgram) {
    Host();
    Host().ChoosePage(2);
    // Index 0 comes last so that its path has to replace that of another type; taken first, it
    // could be left over from opening the page. The folder /opt/prog is the program folder
    // PanelHost passes by default.
    struct Case {
        int index;
        const char* path;
    } const cases[] = {{1, "/opt/prog/alarmsound/vmd.wav"},
                       {2, "/opt/prog/alarmsound/devexception.wav"},
                       {0, "/opt/prog/alarmsound/videoexception.wav"}};
    for (const Case& c : cases) {
        Alarms().TypeList().SetCurSel(c.index);
        // SetCurSel does not notify the parent, as in Win32, so the test sends the message a
        // user's pick would cause. Without it the page would keep the path of the type selected
        // before.
        Alarms().SendMessage(WM_COMMAND, MAKEWPARAM(CAlarmWnd::kTypeListId, CBN_SELCHANGE), 0);
        EXPECT_EQ(Alarms().PathBox().GetWindowText(), c.path);
    }
    EXPECT_EQ(Alarms().TypeList().GetLBText(2), "") << "type 44 has no name";
}

TEST_F(CavelPagesTest, AFailedSoundStaysPendingAndTheTipNamesTheFirstFailedType) {
    const std::string a = Sound("videoexception.wav"), b = Sound("vmd.wav"), c = Sound("alarminput.wav");
    Host();
    Host().ChoosePage(2);
    caveltest::PanelHost::ChooserPicks(a);
    pagetest::Click(Alarms().Button(CAlarmWnd::kChooseId));
    Alarms().TypeList().SetCurSel(1);
    Alarms().SendMessage(WM_COMMAND, MAKEWPARAM(CAlarmWnd::kTypeListId, CBN_SELCHANGE), 0);
    caveltest::PanelHost::ChooserPicks(b);
    pagetest::Click(Alarms().Button(CAlarmWnd::kChooseId));
    // A second choice for type 3, which replaces the first: the pending map holds one path for
    // each type, so b is gone and two entries remain, type 1 with a and type 3 with c.
    caveltest::PanelHost::ChooserPicks(c);
    pagetest::Click(Alarms().Button(CAlarmWnd::kChooseId));
    ASSERT_EQ(Alarms().PendingChanges(),
              (CAlarmWnd::Pending{{1, a}, {3, c}}));

    // The failure is tied to type 1, so one click gives both outcomes. Type 1 fails first, yet
    // type 3 is still saved and leaves the map; the tip names type 1. Each type writes its own log
    // row, in the order of the map, hence failure and then success.
    business_.SetResultFor("SaveAlarmSoundConfig", {1}, -207);
    pagetest::Click(Alarms().Button(CAlarmWnd::kSaveId));
    EXPECT_EQ(Alarms().TipText(), "视频遮挡声音配置保存失败!");
    EXPECT_EQ(Alarms().PendingChanges(), (CAlarmWnd::Pending{{1, a}}));
    ASSERT_EQ(business_.LocalLogs.size(), 2u);
    EXPECT_EQ(business_.LocalLogs[0].szNote, "失败");
    EXPECT_EQ(business_.LocalLogs[1].szNote, "成功");

    // Type 1 is the one entry still pending, so this click tries it again without a new choice and
    // empties the map.
    business_.SetResultFor("SaveAlarmSoundConfig", {1}, 0);
    pagetest::Click(Alarms().Button(CAlarmWnd::kSaveId));
    EXPECT_EQ(Alarms().TipText(), "报警声音配置保存成功!");
    EXPECT_TRUE(Alarms().PendingChanges().empty());
}

TEST_F(CavelPagesTest, ATypedPathIsNoChangeAndAnInvalidPendingPathStopsTheSave) {
    pagetest::MessageAnswers answers(IDOK);
    Host();
    Host().ChoosePage(2);
    // Text typed into the box never enters the pending map; a choice through the file dialog does.
    // The save looks at the map, finds it empty and says nothing was modified.
    Alarms().PathBox().SetWindowText("/typed/x.wav");
    pagetest::Click(Alarms().Button(CAlarmWnd::kSaveId));
    EXPECT_EQ(Alarms().TipText(), "报警声音配置未修改!");
    // A file whose name no path of the page may hold, chosen for one type, then another
    // type shown: the box is fine, the pending entry is not.
    kvtest::TempFolder folder;
    const std::string odd = folder.File("a:b.wav");
    // Linux allows a colon in a file name, while IsValidPath refuses one. The copy makes the path
    // a real file, so it is refused for its characters and not because it is missing.
    kvtest::RunProgram({"cp", Sound("vmd.wav"), odd});
    caveltest::PanelHost::ChooserPicks(odd);
    pagetest::Click(Alarms().Button(CAlarmWnd::kChooseId));
    ASSERT_EQ(Alarms().PendingChanges(), (CAlarmWnd::Pending{{1, odd}}));
    Alarms().TypeList().SetCurSel(1);
    Alarms().SendMessage(WM_COMMAND, MAKEWPARAM(CAlarmWnd::kTypeListId, CBN_SELCHANGE), 0);
    pagetest::Click(Alarms().Button(CAlarmWnd::kSaveId));
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0], "报警声音文件路径不合法");
    EXPECT_EQ(business_.CallCount("SaveAlarmSoundConfig"), 0);
}

TEST_F(CavelPagesTest, TheTestButtonPlaysTheBoxsFile) {
    std::string played;
    unsigned flags = 0;
    // The observer writes to locals of this test, so it is removed before they go out of scope.
    kvaudio::SetPlaySoundObserver([&](const std::string& file, unsigned f) {
        played = file;
        flags = f;
    });
    Host();
    Host().ChoosePage(2);
    pagetest::Click(Alarms().Button(CAlarmWnd::kTestId));
    kvaudio::SetPlaySoundObserver(nullptr);
    EXPECT_EQ(played, "/opt/prog/alarmsound/videoexception.wav");
    // The flags mean that the text is a file path and not a sound alias, that the call returns
    // without waiting for the sound to end, and that a missing file stays silent instead of
    // playing the system's default sound.
    EXPECT_EQ(flags, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

TEST_F(CavelPagesTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        // The panel was built with the module of the previous skin, so it goes before the skin
        // changes. The next Host() then takes the new module.
        host_.reset();
        skin_.Use(skin);
        // The skin's name in lower case ends each picture's name: Nocta gives cavel_general_nocta.
        const std::string suffix = std::string("_") + QString(skin).toLower().toStdString();
        pagetest::Shoot(Host().Panel(), "cavel_general" + suffix);
        Host().ChoosePage(1);
        pagetest::Shoot(Host().Panel(), "cavel_files" + suffix);
        Host().ChoosePage(2);
        pagetest::Shoot(Host().Panel(), "cavel_alarmsound" + suffix);
    }
}

}  // namespace cavel_pages_test
