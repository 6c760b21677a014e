/*
 * Drives the alarm bar window against a fake business layer and reads back rows, type filter,
 * sounds, pop-up requests and messages to the host. Notices enter through the business callback on
 * another thread, so their rows show up only once events are processed and the tests wait for
 * them; direct calls to OnAlarmNotice are checked without a wait. Button clicks are sent as
 * WM_COMMAND, and timed effects are stepped with Advance. Whatever the bar reads while it is
 * created, such as the type table, has to be set before Open.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <thread>

#include "Client/Alarm/AlarmMessages.h"
#include "Client/Alarm/AlarmNoticeRelay.h"
#include "Client/Alarm/DlgAlarmEvent.h"
#include "Client/Alarm/tests/AlarmTestSupport.h"

namespace alarm_event_test {

using alarmtest::Notice;
using alarmtest::TypeRow;
using uitest::WaitFor;

class AlarmEvent : public alarmtest::AlarmWindowTest {
protected:
    void SetUp() override {
        AlarmWindowTest::SetUp();
        // The second argument of TypeRow decides between an own box and the shared combo, the
        // third whether the type starts subscribed. So 1, 3 and 4 get boxes, 2 and 20 go to the
        // combo, and 3 and 20 start switched off. Control ids and combo indexes in the tests
        // depend on this row order.
        business_.AlarmTypes = {TypeRow(1, true, true), TypeRow(3, true, false),
                                TypeRow(2, false, true), TypeRow(20, false, false),
                                TypeRow(4, true, true)};
    }
    void TearDown() override {
        // Null when a test never called Open. Windows go child first: bar, host, frame, and the
        // base fixture is torn down after them.
        if (event_) event_->DestroyWindow();
        event_.reset();
        host_.DestroyWindow();
        frame_.DestroyWindow();
        AlarmWindowTest::TearDown();
    }

    // Returns a reference, so it has to use EXPECT: the ASSERT macros return without a value and
    // compile only in void functions. The reference holds until TearDown resets event_.
    CDlgAlarmEvent& Open() {
        EXPECT_TRUE(frame_.CreatePopup(CRect(0, 0, 1200, 800)));
        frame_.ShowWindow(SW_SHOW);
        EXPECT_TRUE(host_.CreateChild(&frame_, CRect(0, 500, 1200, 716)));
        event_ = std::make_unique<CDlgAlarmEvent>("/opt/tavrin");
        event_->SetContext(&business_, nullptr);
        EXPECT_TRUE(event_->Create(skin_, &host_));
        event_->MoveWindow(CRect(0, 0, 1200, 216));
        event_->ShowWindow(SW_SHOW);
        return *event_;
    }

    // Through the business manager's callback on a thread of its own, as notices arrive.
    void Deliver(const KvDOMAIN::ClientTriggerInfo& notice) {
        // The join means the callback has returned when Deliver does, but the row may still be
        // waiting for the GUI thread. That thread is blocked meanwhile, so a callback that waited
        // for it would hang here.
        std::thread([&] {
            KvDOMAIN::ClientTriggerInfo copy = notice;
            business_.FireAlarmNotify(0, copy);
        }).join();
    }
    bool WaitRows(size_t n) {
        // Accepts more than n rows; a test that needs the exact number checks RowCount afterwards.
        return WaitFor([&] { return event_->AlarmList().RowCount() >= n; }, 5000);
    }
    // SendMessage returns after the handler has run, so the result can be checked on the next
    // line. The command goes straight to the bar, so it also works for a hidden button, and it
    // does not change a check box's mark.
    void Click(UINT id) { event_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    // Declared parent first: members are destroyed in reverse, so the bar goes before its host and
    // the host before the frame.
    alarmtest::FrameWnd frame_;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgAlarmEvent> event_;
};

TEST_F(AlarmEvent, NoticeBecomesARowWithTimeSourceAndTypeName) {
    CDlgAlarmEvent& bar = Open();
    Deliver(Notice("34020000001320000001", "Gate", 1, {"34020000001320000009"}));
    ASSERT_TRUE(WaitRows(1));
    CListCtrlCl& list = bar.AlarmList().List();
    EXPECT_EQ(list.GetItemText(0, 0), "2026-12-17 04:30:00");
    // The source column joins name and id as name(id).
    EXPECT_EQ(list.GetItemText(0, 1), "Gate(34020000001320000001)");
    EXPECT_EQ(list.GetItemText(0, 2), "视频遮挡");
    EXPECT_EQ(bar.AlarmList().Row(0).sourceId, "34020000001320000001");
    // The test passes no device type, so 131 is what Notice fills in when the argument is left
    // out.
    EXPECT_EQ(bar.AlarmList().Row(0).deviceType, 131);
}

TEST_F(AlarmEvent, UnsubscribedAndUnknownTypesAreDroppedUntilTheirBoxIsTicked) {
    CDlgAlarmEvent& bar = Open();
    // Each box shows the filter it controls: type 3 starts unsubscribed and unticked.
    ASSERT_TRUE(bar.TypeBox(3));
    EXPECT_EQ(bar.TypeBox(3)->GetCheck(), 0);
    EXPECT_EQ(bar.TypeBox(1)->GetCheck(), BST_CHECKED);
    // Types 3 and 20 are switched off in the table and 33 is not in it, so only source 4 passes.
    // It is sent last, so with notices handled in order the other three have had their turn once
    // its row exists.
    Deliver(Notice("1", "a", 3));
    Deliver(Notice("2", "b", 33));
    Deliver(Notice("3", "c", 20));
    Deliver(Notice("4", "d", 1));
    ASSERT_TRUE(WaitRows(1));
    EXPECT_EQ(bar.AlarmList().RowCount(), 1u);
    EXPECT_EQ(bar.AlarmList().Row(0).sourceId, "4");

    // SetCheck changes the mark without sending a click, so the command has to follow for the bar
    // to take the new state into its filter.
    bar.TypeBox(3)->SetCheck(BST_CHECKED);
    Click(bar.TypeBox(3)->GetDlgCtrlID());
    Deliver(Notice("5", "e", 3));
    ASSERT_TRUE(WaitRows(2));
    // Row 1 is source 5, not source 1: ticking the box does not bring back the type 3 notice
    // dropped earlier.
    EXPECT_EQ(bar.AlarmList().Row(1).sourceId, "5");
}

TEST_F(AlarmEvent, BoxesForEveryAloneTypeInTableOrderAndTheRestInTheCombo) {
    CDlgAlarmEvent& bar = Open();
    ASSERT_TRUE(bar.TypeBox(1) && bar.TypeBox(3) && bar.TypeBox(4));
    // Ids count the boxes, not the table rows: types 2 and 20 stand between 3 and 4 in the table
    // but use up no id.
    EXPECT_EQ(bar.TypeBox(1)->GetDlgCtrlID(), 3021);
    EXPECT_EQ(bar.TypeBox(3)->GetDlgCtrlID(), 3022);
    EXPECT_EQ(bar.TypeBox(4)->GetDlgCtrlID(), 3023);
    EXPECT_EQ(bar.TypeBox(4)->GetWindowText(), "I/O报警");
    ASSERT_TRUE(bar.OtherTypesCombo());
    // One entry for all, then the grouped types 2 and 20 in table order.
    EXPECT_EQ(bar.OtherTypesCombo()->GetCount(), 3);
    EXPECT_EQ(bar.OtherTypesCombo()->GetLBText(0), "全部");
    EXPECT_EQ(bar.OtherTypesCombo()->GetLBText(2), "设备故障");
    // Boxes on one row from x = 10, 15 apart, each (bytes x 6 + 15) wide or as wide as its
    // glyph and name really need, whichever is more: no name is cut.
    Click(CDlgAlarmEvent::kExpand);
    CRect first;
    bar.TypeBox(1)->GetWindowRect(&first);
    // GetWindowRect gives screen coordinates, while the expected values count from the bar's own
    // corner.
    bar.ScreenToClient(&first);
    EXPECT_EQ(first.left, 10);
    // The bar is 216 high, so the row starts at 188 and a box of height 20 ends 8 above the bottom
    // edge.
    EXPECT_EQ(first.top, 216 - 28);
    EXPECT_EQ(first.Height(), 20);
    const int needed = bar.TypeBox(1)->GetQWidget()->sizeHint().width();
    // The four characters of the name count as two bytes each: 8 x 6 + 15 = 63, unless the widget
    // asks for more.
    EXPECT_EQ(first.Width(), std::max(8 * 6 + 15, needed));
    CRect second;
    bar.TypeBox(3)->GetWindowRect(&second);
    bar.ScreenToClient(&second);
    EXPECT_EQ(second.left, first.right + 15);
    for (int type : {1, 3, 4}) {
        CButton* box = bar.TypeBox(type);
        EXPECT_GE(box->GetQWidget()->width(), box->GetQWidget()->sizeHint().width()) << type;
    }
}

TEST_F(AlarmEvent, AllItemOfTheComboSetsOnlyTheGroupedTypes) {
    CDlgAlarmEvent& bar = Open();
    // The first number is the combo index, the second the new state. Index 0 is the entry for all,
    // which turns on 20 while type 3, having its own box, stays off.
    bar.SendMessage(CCheckComboBox::kCheckToggledMessage, 0, 1);
    EXPECT_TRUE(bar.TypeFilter().at(2));
    EXPECT_TRUE(bar.TypeFilter().at(20));
    EXPECT_FALSE(bar.TypeFilter().at(3));
    bar.SendMessage(CCheckComboBox::kCheckToggledMessage, 0, 0);
    EXPECT_FALSE(bar.TypeFilter().at(2));
    EXPECT_FALSE(bar.TypeFilter().at(20));
    // Type 1 started on and has its own box, so clearing all grouped types must not reach it.
    EXPECT_TRUE(bar.TypeFilter().at(1));
    // Index 2 is type 20, because index 0 is the entry for all and index 1 is type 2.
    bar.SendMessage(CCheckComboBox::kCheckToggledMessage, 2, 1);
    EXPECT_TRUE(bar.TypeFilter().at(20));
    // An index without a value changes nothing.
    bar.SendMessage(CCheckComboBox::kCheckToggledMessage, 7, 0);
    // The combo's indexes end at 2, so 7 matches no type and the state 0 sent with it must not
    // switch type 20 off.
    EXPECT_TRUE(bar.TypeFilter().at(20));
}

TEST_F(AlarmEvent, EveryAlarmShowsWhenTheTypeTableCannotBeRead) {
    // Set before Open, because the boxes are already built from the table when Open returns.
    business_.SetResult("ReadAlarmTypeInfo", -211);
    CDlgAlarmEvent& bar = Open();
    EXPECT_TRUE(bar.ShowsEveryType());
    EXPECT_EQ(bar.TypeBox(1), nullptr);
    // Type 17 is not in the fixture's table, so a bar that had read the table would drop this
    // notice.
    Deliver(Notice("1", "a", 17));
    ASSERT_TRUE(WaitRows(1));
    std::lock_guard<std::mutex> guard(business_.Lock());
    ASSERT_FALSE(business_.DebugLog.empty());
}

TEST_F(AlarmEvent, LinksAreStoredOncePerSourceAndCameraAndClearedWithTheList) {
    CDlgAlarmEvent& bar = Open();
    // Four cameras in three notices give three links: S1 with C2 comes twice and is kept once,
    // while C1 counts again under S2 because the pair is the key.
    Deliver(Notice("S1", "a", 1, {"C1", "C2"}));
    Deliver(Notice("S1", "a", 1, {"C2"}));
    Deliver(Notice("S2", "b", 1, {"C1"}));
    ASSERT_TRUE(WaitRows(3));
    {
        // The scope ends before the clear click, which runs on this same thread and empties
        // AlarmLinks. A std::mutex must not be locked twice by one thread, so the test may not
        // hold it while the fake is at work.
        std::lock_guard<std::mutex> guard(business_.Lock());
        using Link = std::pair<std::string, std::string>;
        EXPECT_EQ(business_.AlarmLinks,
                  (std::vector<Link>{{"S1", "C1"}, {"S1", "C2"}, {"S2", "C1"}}));
    }
    Click(CDlgAlarmEvent::kClear);
    // The stored rows and the visible list are separate and have to be emptied together.
    EXPECT_EQ(bar.AlarmList().RowCount(), 0u);
    EXPECT_EQ(bar.AlarmList().List().GetItemCount(), 0);
    std::lock_guard<std::mutex> guard(business_.Lock());
    EXPECT_TRUE(business_.AlarmLinks.empty());
}

TEST_F(AlarmEvent, SoundLoopsTheTypesFileAndAnAlarmWithSoundOffStopsIt) {
    alarmtest::SoundLog sounds;
    CDlgAlarmEvent& bar = Open();
    Click(CDlgAlarmEvent::kSoundOn);
    EXPECT_TRUE(bar.IsSoundOn());
    // The two sound buttons take turns: the one that would change nothing is hidden.
    EXPECT_FALSE(bar.Button(CDlgAlarmEvent::kSoundOn)->IsWindowVisible());
    EXPECT_TRUE(bar.Button(CDlgAlarmEvent::kSoundOff)->IsWindowVisible());
    Deliver(Notice("1", "a", 1));
    ASSERT_TRUE(WaitRows(1));
    // The row comes first and the sound later: nothing is requested until the clock has moved on
    // by 500.
    EXPECT_TRUE(sounds.Requests().empty());
    Advance(500);
    ASSERT_EQ(sounds.Requests().size(), 1u);
    // The path starts with the folder given to the bar's constructor.
    EXPECT_EQ(sounds.Requests()[0].first, "/opt/tavrin/alarmsound/videoexception.wav");
    EXPECT_TRUE(sounds.Requests()[0].second & SND_LOOP);

    // Switching the sound off leaves it playing; the next alarm stops it.
    Click(CDlgAlarmEvent::kSoundOff);
    EXPECT_EQ(sounds.Requests().size(), 1u);
    Deliver(Notice("2", "b", 4));
    ASSERT_TRUE(WaitRows(2));
    // No Advance is needed here: unlike the start, this request is already made when the row is
    // there.
    ASSERT_EQ(sounds.Requests().size(), 2u);
    EXPECT_EQ(sounds.Requests()[1].first, "");
}

TEST_F(AlarmEvent, TypeTableIsReadOnceAndAgainWhenTheSettingsWereSaved) {
    alarmtest::SoundLog sounds;
    CDlgAlarmEvent& bar = Open();
    Click(CDlgAlarmEvent::kSoundOn);
    // Three notices before the clock moves make one sound request, not three. The total of 3 below
    // is one for each Advance.
    for (int i = 0; i < 3; ++i) bar.OnAlarmNotice(Notice("1", "a", 4));
    Advance(500);
    EXPECT_EQ(business_.CallCount("ReadAlarmTypeInfo"), 1);
    {
        std::lock_guard<std::mutex> guard(business_.Lock());
        // The 4 is a position in the vector; it happens to match the type because type 4 is the
        // fifth row of the table.
        business_.AlarmTypes[4].strPath = "/data/door.wav";
    }
    // The bar still works from the table it read first, so this alarm plays the old file; the new
    // path counts only after ReloadAlarmTypes.
    bar.OnAlarmNotice(Notice("1", "a", 4));
    Advance(500);
    bar.ReloadAlarmTypes();
    bar.OnAlarmNotice(Notice("1", "a", 4));
    Advance(500);
    const auto requests = sounds.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].first, "/opt/tavrin/alarmsound/alarminput.wav");
    EXPECT_EQ(requests[1].first, "/opt/tavrin/alarmsound/alarminput.wav");
    // A path stored in the table is used as it stands, without the program folder in front.
    EXPECT_EQ(requests[2].first, "/data/door.wav");
    EXPECT_EQ(business_.CallCount("ReadAlarmTypeInfo"), 2);
}

TEST_F(AlarmEvent, AutomaticPopUpSendsTheLinkedCamerasOrTheCameraSourceItself) {
    CDlgAlarmEvent& bar = Open();
    Deliver(Notice("S0", "before", 1, {"C0"}));
    // Makes sure S0 was handled while pop-ups were off. Without the wait it could be taken after
    // the switch and add a request of its own.
    ASSERT_TRUE(WaitRows(1));
    Click(CDlgAlarmEvent::kAutoPopupOn);
    EXPECT_TRUE(bar.IsAutoPopup());
    // Three notices give two requests: S1 brings its linked cameras, the source with device type
    // 131 stands in as its own camera, and S3 with type 111 and no links has nothing to show.
    Deliver(Notice("S1", "Gate", 4, {"C1", "C2"}));
    Deliver(Notice("34020000001320000007", "Cam", 1, {}, 131));
    Deliver(Notice("S3", "Door", 1, {}, 111));
    ASSERT_TRUE(WaitRows(4));
    ASSERT_TRUE(WaitFor([&] { return frame_.popups.size() >= 2; }, 5000));
    // The wait ends at two requests; one more round of events lets an unwanted third arrive before
    // the exact count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(frame_.popups.size(), 2u);
    const AlarmPopupInfo& first = *frame_.popups[0];
    // cameraId carries the id of the alarm source; the cameras to show are in cameraIds.
    EXPECT_STREQ(first.cameraId, "S1");
    EXPECT_TRUE(first.isAutoPopup);
    EXPECT_EQ(first.alarmSource, "Gate");
    EXPECT_EQ(first.alarmTypeName, "I/O报警");
    EXPECT_EQ(first.cameraIds, (std::vector<std::string>{"C1", "C2"}));
    EXPECT_EQ(frame_.popups[1]->cameraIds, (std::vector<std::string>{"34020000001320000007"}));
}

TEST_F(AlarmEvent, ExpandCollapseAndMaximiseTellTheHost) {
    CDlgAlarmEvent& bar = Open();
    EXPECT_FALSE(bar.IsExpanded());
    // The collapsed band shows no part of the filter row.
    EXPECT_FALSE(bar.OtherTypesLabel()->IsWindowVisible());
    EXPECT_FALSE(bar.OtherTypesCombo()->IsWindowVisible());
    // The tab expands the bar just as the expand button does.
    Click(CDlgAlarmEvent::kAlarmTab);
    EXPECT_TRUE(bar.IsExpanded());
    EXPECT_TRUE(bar.AlarmList().IsWindowVisible());
    EXPECT_TRUE(bar.OtherTypesLabel()->IsWindowVisible());
    EXPECT_TRUE(bar.Button(CDlgAlarmEvent::kCollapse)->IsWindowVisible());
    Click(CDlgAlarmEvent::kCollapse);
    EXPECT_FALSE(bar.IsExpanded());
    EXPECT_FALSE(bar.AlarmList().IsWindowVisible());
    // The label and the combo box go with the rest of the row: left standing they would lie
    // over the band's buttons.
    EXPECT_FALSE(bar.OtherTypesLabel()->IsWindowVisible());
    EXPECT_FALSE(bar.OtherTypesCombo()->IsWindowVisible());
    Click(CDlgAlarmEvent::kMaximize);
    EXPECT_FALSE(bar.Button(CDlgAlarmEvent::kMaximize)->IsWindowVisible());
    EXPECT_FALSE(bar.Button(CDlgAlarmEvent::kUnlock)->IsWindowVisible());
    // Waits for the last of the three messages, so the counts of the two earlier ones can be
    // checked straight away.
    ASSERT_TRUE(WaitFor([&] { return !host_.Of(WM_ALARM_BAR_MAXIMIZE).empty(); }));
    EXPECT_EQ(host_.Of(WM_ALARM_BAR_EXPANDED).size(), 1u);
    EXPECT_EQ(host_.Of(WM_ALARM_BAR_COLLAPSED).size(), 1u);

    // Back to the state after Open: collapsed, locked, with the three buttons shown again and the
    // filter row hidden.
    bar.RestoreBar();
    EXPECT_FALSE(bar.IsExpanded());
    EXPECT_TRUE(bar.IsLocked());
    EXPECT_TRUE(bar.Button(CDlgAlarmEvent::kExpand)->IsWindowVisible());
    EXPECT_TRUE(bar.Button(CDlgAlarmEvent::kMaximize)->IsWindowVisible());
    EXPECT_TRUE(bar.Button(CDlgAlarmEvent::kUnlock)->IsWindowVisible());
    EXPECT_FALSE(bar.OtherTypesCombo()->IsWindowVisible());
}

TEST_F(AlarmEvent, UnlockedBarExpandsUnderTheMouseAndCollapsesTwoSecondsAfterItLeft) {
    CDlgAlarmEvent& bar = Open();
    Click(CDlgAlarmEvent::kUnlock);
    EXPECT_FALSE(bar.IsLocked());
    Mouse(bar, QEvent::MouseMove, 300, 10);
    EXPECT_TRUE(bar.IsExpanded());
    // The cursor back over the bar when the timer fires: it stays.
    CRect r;
    bar.GetWindowRect(&r);
    // cursor_ is in screen coordinates, hence the offsets from the window rectangle. What counts
    // is where it is when the timer fires, not that the mouse left.
    cursor_ = POINT{r.left + 300, r.top + 10};
    bar.SendMessage(WM_MOUSELEAVE, 0, 0);
    Advance(2000);
    EXPECT_TRUE(bar.IsExpanded());
    // Now 50 above the bar. The first timer has run out, so a second leave message is needed to
    // start another.
    cursor_ = POINT{r.left + 300, r.top - 50};
    bar.SendMessage(WM_MOUSELEAVE, 0, 0);
    // One step short of 2000 the bar must still be open; the last step closes it.
    Advance(1999);
    EXPECT_TRUE(bar.IsExpanded());
    Advance(1);
    EXPECT_FALSE(bar.IsExpanded());
}

TEST_F(AlarmEvent, ConnectionStateEnablesTheAlarmControlsOnly) {
    CDlgAlarmEvent& bar = Open();
    bar.EnableControls(false);
    EXPECT_FALSE(bar.Button(CDlgAlarmEvent::kSoundOn)->IsWindowEnabled());
    EXPECT_FALSE(bar.TypeBox(1)->IsWindowEnabled());
    EXPECT_FALSE(bar.OtherTypesCombo()->IsWindowEnabled());
    // Clearing and expanding stay available without a connection.
    EXPECT_TRUE(bar.Button(CDlgAlarmEvent::kClear)->IsWindowEnabled());
    EXPECT_TRUE(bar.Button(CDlgAlarmEvent::kExpand)->IsWindowEnabled());
    bar.EnableControls(true);
    EXPECT_TRUE(bar.Button(CDlgAlarmEvent::kSoundOn)->IsWindowEnabled());
}

TEST_F(AlarmEvent, ListKeepsTheNewestTenThousandRows) {
    CDlgAlarmEvent& bar = Open();
    // Ids run from 0 to kMaxRows + 4. The five oldest, 0 to 4, have to go, which leaves 5 in the
    // first row.
    const size_t total = CDlgAlarmInfo::kMaxRows + 5;
    for (size_t i = 0; i < total; ++i)
        bar.OnAlarmNotice(Notice(std::to_string(i).c_str(), "n", 1));
    EXPECT_EQ(bar.AlarmList().RowCount(), CDlgAlarmInfo::kMaxRows);
    EXPECT_EQ(bar.AlarmList().List().GetItemCount(), static_cast<int>(CDlgAlarmInfo::kMaxRows));
    EXPECT_EQ(bar.AlarmList().Row(0).sourceId, "5");
    // The visible list must lose the same rows as the stored ones, or its texts would no longer
    // match Row.
    EXPECT_EQ(bar.AlarmList().List().GetItemText(0, 1), "n(5)");
}

TEST_F(AlarmEvent, NoticesAfterTheWindowWentAreDropped) {
    Open();
    event_->DestroyWindow();
    // Destroying the window has to clear the relay's target, even though the bar object itself
    // still exists.
    EXPECT_EQ(AlarmNoticeRelay::Instance().Target(), 0);
    // The relay is shared by the whole process and may have counted drops before, so only the
    // difference is checked.
    const size_t dropped = AlarmNoticeRelay::Instance().Dropped();
    Deliver(Notice("1", "a", 1));
    EXPECT_EQ(AlarmNoticeRelay::Instance().Dropped(), dropped + 1);
    // Runs whatever might still be queued for the destroyed window while the test is active.
    QCoreApplication::processEvents();
}

TEST_F(AlarmEvent, EnterAndEscapeLeaveTheBarAsItIs) {
    CDlgAlarmEvent& bar = Open();
    Click(CDlgAlarmEvent::kExpand);
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        MSG msg;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        // True means the key is used up here. A dialog otherwise takes Enter as OK and Escape as
        // Cancel, and both would close the bar.
        EXPECT_TRUE(bar.PreTranslateMessage(&msg));
    }
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_TRUE(bar.IsExpanded());
}

}  // namespace alarm_event_test
