// The device panel and the general query on the playback page against the business double:
// the tree from the double's caches, the search conditions, the tips, and the pages from the
// double's own thread reaching the record bars through the collector and the hub.
#include "plugins/Rewa/tests/QueryPageFixture.h"

#include "Common/Technic/TimeText.h"
#include "plugins/Rewa/Query/RecordCondition.h"

namespace rewa_record_query_test {

using rewatest::Camera;
using rewatest::kEast;
using rewatest::kHidden;
using rewatest::kNow;
using rewatest::kSide;
using RecordQueryTest = rewatest::QueryPageTest;

TEST_F(RecordQueryTest, TheTreeShowsTopLevelsInReverseLoaderOrderWithCountsAndNoEmptyDepartment) {
    OpenPage();
    // A区 counts 大门 online and 东门 offline, hence 1/2. The offline 库房 is hidden, which leaves d3
    // empty and out of the tree.
    EXPECT_EQ(RootTexts(), (std::vector<std::string>{"B区(1/1)", "A区(1/2)"}));
    EXPECT_EQ(Panel().Contents()->FindGroup("d3"), nullptr);
    const HTREEITEM a = Panel().Contents()->ItemOf("d1");
    std::vector<std::string> children;
    for (HTREEITEM i = Tree().GetChildItem(a); i != 0; i = Tree().GetNextSiblingItem(i))
        children.push_back(Tree().GetItemText(i));
    // 大 is B4F3 and 东 is B6AB, so 大门 leads; by id or by UTF-8 bytes 东门 would come first.
    EXPECT_EQ(children, (std::vector<std::string>{"大门", "东门"}));  // GBK byte order
}

TEST_F(RecordQueryTest, TheBareNameWhenTheSettingSaysOnlineCamerasOnly) {
    KvDOMAIN::Cavel onlineOnly;
    std::snprintf(onlineOnly.PrimaryValue, sizeof onlineOnly.PrimaryValue, "1");
    // Stored before OpenPage, since the setting has to be there when the tree is built.
    business_.Cavels[34] = onlineOnly;
    OpenPage();
    EXPECT_EQ(RootTexts(), (std::vector<std::string>{"B区", "A区"}));
}

TEST_F(RecordQueryTest, EarlyStatesApplyAfterTheBuildTheLastWinsAndASecondOnlineCountsOnce) {
    MakePage(1300, 800);
    CDevicePanelTree& contents = *Panel().Contents();
    // Both states arrive before there is a tree to change. The later one stands, so 东门 joins 大门
    // and the online count becomes 2.
    contents.OnCameraState(kEast, 0);
    contents.OnCameraState(kEast, 1);
    bool built = false;
    // Hooked before OpenWnd, so the end of the build is noticed however early it comes.
    contents.onBuilt = [&] { built = true; };
    page_->OpenWnd();
    RunUntil([&] { return built; });
    contents.onBuilt = nullptr;
    EXPECT_EQ(contents.FindGroup("d1")->GetOnlineCount(), 2);
    // ApplyCameraState acts at once, with no event loop in between. 东门 is online already, so the
    // count has to stay at 2 and not reach 3.
    contents.ApplyCameraState(kEast, 1);
    EXPECT_EQ(contents.FindGroup("d1")->GetOnlineCount(), 2);
    EXPECT_EQ(RootTexts()[1], "A区(2/2)");
}

TEST_F(RecordQueryTest, AHiddenCameraComingOnlineBringsItsDepartmentAndGoingOfflineTakesItAway) {
    OpenPage();
    CDevicePanelTree& contents = *Panel().Contents();
    // The camera enters both numbers of its top level, 1/2 to 2/3, although it sits one level
    // deeper in d3.
    contents.ApplyCameraState(kHidden, 1);
    ASSERT_NE(contents.FindGroup("d3"), nullptr);
    EXPECT_EQ(contents.FindGroup("d1")->GetCameraCount(), 3);
    EXPECT_EQ(RootTexts()[1], "A区(2/3)");
    // Going offline takes it out of both numbers again, not just out of the online one.
    contents.ApplyCameraState(kHidden, 0);
    EXPECT_EQ(contents.FindGroup("d3"), nullptr);
    EXPECT_EQ(contents.FindGroup("d1")->GetCameraCount(), 2);
    EXPECT_EQ(RootTexts()[1], "A区(1/2)");
}

TEST_F(RecordQueryTest, CheckedCamerasInTreeAndListModeAndALongKeywordMatchesNothing) {
    OpenPage();
    // A tick on the department reaches the cameras below it; the hidden 库房 is not in the tree and
    // so is not returned.
    Tree().ToggleCheck(Panel().Contents()->ItemOf("d1"), TRUE);
    std::vector<std::string> ids;
    Panel().GetCheckedCameras(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{rewatest::kCameraId, kEast}));
    // The keyword finds nothing, yet the panel is in search mode and answers from the empty list,
    // not from the ticks in the tree. The ids of the call before are replaced, not added to.
    Panel().OnSearchText(std::string(65, 'a'));
    ASSERT_TRUE(Panel().InSearchMode());
    Panel().GetCheckedCameras(ids);
    EXPECT_TRUE(ids.empty());
    Panel().OnSearchText("门");
    // The rows come through the event loop. Three names contain 门; 库房 does not.
    RunUntil([&] { return Panel().ResultList().GetItemCount() == 3; });
    // Rows in id order: 东门, 侧门, 大门.
    Panel().ResultList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    Panel().GetCheckedCameras(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{kSide}));
    // An empty keyword leads back to the tree, whose two ticks have outlasted the search.
    Panel().OnSearchText("");
    EXPECT_FALSE(Panel().InSearchMode());
    Panel().GetCheckedCameras(ids);
    EXPECT_EQ(ids.size(), 2u);
}

TEST_F(RecordQueryTest, ConditionsCoverTheDayToNowOrToTheNextMidnight) {
    // The day being searched is the current one, so it ends at the present second. The type adds 4
    // for scheduled and 2 for alarm, giving 6.
    const auto today = rewa::MakeRecordCondition("c", kNow, kNow, true, true, 1);
    EXPECT_EQ(FormatDateTimeText(today.StartTime), "2013-05-07 00:00:00");
    EXPECT_EQ(FormatDateTimeText(today.EndTime), "2013-05-07 15:20:10");
    EXPECT_EQ(today.RecordType, 6);
    EXPECT_EQ(today.SearchTarget, 1);
    // The same time one day earlier: the range is the whole of 6 May and its end is the midnight
    // that opens 7 May.
    const auto yesterday = rewa::MakeRecordCondition("c", kNow - 86400, kNow, false, true, 0);
    EXPECT_EQ(FormatDateTimeText(yesterday.StartTime), "2013-05-06 00:00:00");
    EXPECT_EQ(FormatDateTimeText(yesterday.EndTime), "2013-05-07 00:00:00");
    EXPECT_EQ(yesterday.RecordType, 2);
    EXPECT_EQ(rewa::MakeRecordCondition("c", kNow, kNow, true, false, 0).RecordType, 4);
}

TEST_F(RecordQueryTest, NoKindTickedOrTooManyCamerasStartsNoSearch) {
    OpenPage();
    // With a camera ticked, the missing kind is the only reason left to refuse.
    Tick(rewatest::kCameraId);
    Query().Check(CDlgRecordGeneralQuery::kScheduled).SetCheck(BST_UNCHECKED);
    Query().Check(CDlgRecordGeneralQuery::kAlarm).SetCheck(BST_UNCHECKED);
    Click(Query().QueryButton());
    EXPECT_EQ(InfoText(), "请勾选至少一种录像。");
    EXPECT_EQ(business_.CallCount("RecordFileQuery"), 0);
}

TEST_F(RecordQueryTest, SeventeenCamerasAreRefused) {
    // These join 侧门 in d2, so ticking the department asks for 18 cameras against a limit of 16.
    for (int i = 0; i < 17; ++i) {
        // Eighteen fixed digits, two for the index and the terminator.
        char id[21];
        std::snprintf(id, sizeof id, "340200000013200001%02d", i);
        business_.Cameras[id] = Camera(id, "枪机", "d2", 1);
    }
    OpenPage();
    Tree().ToggleCheck(Panel().Contents()->ItemOf("d2"), TRUE);
    Click(Query().QueryButton());
    EXPECT_EQ(InfoText(), "最大支持 16 摄像机查询");
    EXPECT_EQ(business_.CallCount("RecordFileQuery"), 0);
}

TEST_F(RecordQueryTest, ARefusedCameraKeepsItsWindowNumberForTheNext) {
    OpenPage();
    // The result is tied to these arguments, so only 大门 is refused and the other cameras keep the
    // double's usual answer.
    business_.SetResultFor("JudgePrivilege", {std::string(rewatest::kCameraId), 3L}, -1201);
    // The two searches that do start get the ids 11 and 12, in the order in which they are sent.
    business_.SetResultSequence("RecordFileQuery", {11, 12});
    Tree().ToggleCheck(Panel().Contents()->ItemOf("d1"), TRUE);
    Tick(kSide);
    Click(Query().QueryButton());
    EXPECT_EQ(Query().OperateTip()->GetText(), "权限不足，无法检索录像！");
    ASSERT_EQ(business_.CallCount("RecordFileQuery"), 2);
    // In tree order: 侧门 (B区 first) window 1, 大门 refused, 东门 window 2.
    business_.PostRecordInfo(QuerySlot(), kSide, 11, 0, 1, {Record(8, 0, 9, 0)});
    business_.PostRecordInfo(QuerySlot(), kEast, 12, 0, 1, {Record(10, 0, 11, 0)});
    // Waits for both bars, because the pages are posted from the double's thread and neither is
    // there when the post returns.
    RunUntil([&] { return !Slider(2).Marks().empty() && !Slider(1).Marks().empty(); });
    EXPECT_EQ(Slider(1).Marks()[0].start,
              static_cast<uint32_t>(HlvTimeToUtc(Record(8, 0, 9, 0).StartTime)));
    EXPECT_EQ(Slider(2).Marks()[0].start,
              static_cast<uint32_t>(HlvTimeToUtc(Record(10, 0, 11, 0).StartTime)));
    EXPECT_TRUE(Slider(3).Marks().empty());
    std::vector<std::string> ids;
    Panel().GetCheckedCameras(ids);
    // Only the first top level's checks are cleared.
    EXPECT_EQ(ids, (std::vector<std::string>{rewatest::kCameraId, kEast}));
}

TEST_F(RecordQueryTest, AnUnknownRightIsRefusedToo) {
    OpenPage();
    // A result other than -1201 has its own tip, and it too stops the search.
    business_.SetResultFor("JudgePrivilege", {std::string(rewatest::kCameraId), 3L}, -5);
    Tick(rewatest::kCameraId);
    Click(Query().QueryButton());
    EXPECT_EQ(Query().OperateTip()->GetText(), "权限未知，无法检索录像！");
    EXPECT_EQ(business_.CallCount("RecordFileQuery"), 0);
}

TEST_F(RecordQueryTest, TheConditionAndTheLogOfASearch) {
    OpenPage();
    Tick(rewatest::kCameraId);
    // Alarm stays ticked, which leaves 2 as the record type.
    Query().Check(CDlgRecordGeneralQuery::kScheduled).SetCheck(BST_UNCHECKED);
    Click(Query().QueryButton());
    const FakeCall call = business_.LastCall("RecordFileQuery");
    ASSERT_EQ(call.Operation, "RecordFileQuery");
    EXPECT_EQ(call.Arg<int>(0), QuerySlot());
    // Refers into the copy held by call, which has to live as long as c is used.
    const auto& c = call.Arg<HLV_DATA_TYPE::RECORD_FILECOND>(1);
    EXPECT_STREQ(c.DeviceID, rewatest::kCameraId);
    EXPECT_EQ(c.RecordType, 2);
    EXPECT_EQ(c.SearchTarget, 1);
    EXPECT_EQ(FormatDateTimeText(c.EndTime), "2013-05-07 15:20:10");
    // The list is read directly while the double has a thread of its own, so its lock is held.
    std::lock_guard<std::mutex> guard(business_.Lock());
    ASSERT_EQ(business_.LocalLogs.size(), 1u);
    EXPECT_EQ(business_.LocalLogs[0].szDesc,
              std::string("远程查询<") + rewatest::kCameraId +
                  ">摄像机从<2013/05/07 00:00:00>到<2013/05/07 15:20:10>的录像文件信息操作");
    EXPECT_EQ(business_.LocalLogs[0].szNote, "成功");
}

TEST_F(RecordQueryTest, AnswersWithoutRecordsShowTheirTips) {
    OpenPage();
    // No error with a total of 0 means that nothing was found; -1201 has a text of its own, and
    // another error is shown with its number.
    const struct {
        int error, total;
        const char* tip;
    } cases[] = {{0, 0, "大门 未查到录像"},
                 {-1201, 0, "大门 录像查询权限已被管理员取消!"},
                 {-7, 0, "大门 查询录像失败[错误码:-7]"}};
    long id = 20;
    for (const auto& c : cases) {
        // The id is raised before use, so the rounds run as 21, 22 and 23 and an answer cannot
        // match the round before.
        business_.SetResultSequence("RecordFileQuery", {++id});
        // Does nothing if the tick is still there, so each round starts with 大门 ticked whether or
        // not the last search cleared it.
        Tick(rewatest::kCameraId);
        Click(Query().QueryButton());
        business_.PostRecordInfo(QuerySlot(), rewatest::kCameraId, static_cast<int>(id), c.error,
                                 c.total, {});
        RunUntil([&] { return InfoText() == c.tip; });
        // A failed or empty answer also ends the wait for its query.
        EXPECT_EQ(Query().PendingQueries(), 0u) << c.tip;
    }
}

TEST_F(RecordQueryTest, PagesFromTheDoublesThreadReachTheBarsOnceComplete) {
    OpenPage();
    business_.SetResultSequence("RecordFileQuery", {5});
    Tick(rewatest::kCameraId);
    Click(Query().QueryButton());
    KvDOMAIN::RecordInfo scheduled = Record(8, 0, 9, 0), alarm = Record(9, 0, 10, 0);
    scheduled.Type = 4;
    alarm.Type = 2;
    // Each page holds one record of a total of 2, so the first alone does not complete the answer.
    business_.PostRecordInfo(QuerySlot(), rewatest::kCameraId, 5, 0, 2, {scheduled});
    business_.PostRecordInfo(QuerySlot(), rewatest::kCameraId, 5, 0, 2, {alarm});
    RunUntil([&] { return Slider(1).Marks().size() == 2; });
    EXPECT_EQ(Slider(1).Marks()[0].type, 1);
    EXPECT_EQ(Slider(1).Marks()[1].type, 2);
    // The records cover 8:00 to 10:00, so the centre is 9:00, an hour after the first start.
    EXPECT_EQ(TimeAxisManager::GetInstance()->GetCentreTime(),
              static_cast<uint32_t>(HlvTimeToUtc(scheduled.StartTime) + 3600));
    EXPECT_EQ(Query().PendingQueries(), 0u);
}

TEST_F(RecordQueryTest, APageOfAnEarlierQueryReachesNothing) {
    OpenPage();
    business_.SetResultSequence("RecordFileQuery", {5, 6});
    Tick(rewatest::kCameraId);
    Click(Query().QueryButton());
    Tick(rewatest::kCameraId);
    // The second search takes the place of the first, and from here only id 6 is awaited.
    Click(Query().QueryButton());
    std::vector<KvDOMAIN::RecordInfo> early{Record(8, 0, 9, 0)};
    // FireRecordInfo hands back the receiver's answer directly: -5 for the replaced id 5 as for 7,
    // 0 and -1, which no search was given.
    for (int unknown : {5, 7, 0, -1})
        EXPECT_EQ(business_.FireRecordInfo(QuerySlot(), rewatest::kCameraId, unknown, 0, 1, early),
                  -5)
            << unknown;
    business_.PostRecordInfo(QuerySlot(), rewatest::kCameraId, 6, 0, 1, {Record(10, 0, 11, 0)});
    RunUntil([&] { return !Slider(1).Marks().empty(); });
    // One mark, at 10:00, shows that nothing of the refused 8:00 record got through.
    ASSERT_EQ(Slider(1).Marks().size(), 1u);
    EXPECT_EQ(Slider(1).Marks()[0].start,
              static_cast<uint32_t>(HlvTimeToUtc(Record(10, 0, 11, 0).StartTime)));
}

// The platform answers a search before its start has returned to the panel: the page is
// taken, not refused as a search no longer awaited.
TEST_F(RecordQueryTest, APageThatComesBeforeItsSearchStartReturnedIsTaken) {
    OpenPage();
    business_.SetResultSequence("RecordFileQuery", {5});
    // Starts at a value other than 0, so the check below also fails if the hook never ran.
    long answer = 1;
    // Runs inside the RecordFileQuery call with the id that call is about to return.
    business_.duringQuery = [&](long queryId) {
        std::vector<KvDOMAIN::RecordInfo> rows{Record(8, 0, 9, 0)};
        answer = business_.FireRecordInfo(QuerySlot(), rewatest::kCameraId,
                                          static_cast<int>(queryId), 0, 1, rows);
    };
    Tick(rewatest::kCameraId);
    Click(Query().QueryButton());
    business_.duringQuery = nullptr;
    // Stops the test here if the page was refused; the wait below would otherwise never end.
    ASSERT_EQ(answer, 0);
    RunUntil([&] { return !Slider(1).Marks().empty(); });
    EXPECT_EQ(Slider(1).Marks()[0].start,
              static_cast<uint32_t>(HlvTimeToUtc(Record(8, 0, 9, 0).StartTime)));
}

TEST_F(RecordQueryTest, ThePageWithdrawsItsSearchSlotWhenItGoes) {
    OpenPage();
    // Read while the page is open, since the slot is the handle of a window that goes with it.
    const int slot = QuerySlot();
    ASSERT_EQ(business_.CallCount("SetProcRecordInfoCallback"), 1);
    ClosePage();
    const FakeCall last = business_.LastCall("SetProcRecordInfoCallback");
    EXPECT_EQ(last.Arg<int>(0), slot);
    // One call sets the slot when the page opens and the second, for the same slot, withdraws it.
    EXPECT_EQ(business_.CallCount("SetProcRecordInfoCallback"), 2);
    std::vector<KvDOMAIN::RecordInfo> rows;
    // -1 is the answer of a slot with no receiver, unlike the -5 of a receiver that refuses an id.
    EXPECT_EQ(business_.FireRecordInfo(slot, "x", 1, 0, 1, rows), -1);
}

}  // namespace rewa_record_query_test
