// Label mode: the label query against the double, the label list with its play icon, and the
// add-label dialog reached from a Ctrl-selection on a slider.
#include "Testing/Support/Input.h"
#include "plugins/Rewa/tests/QueryPageFixture.h"


#include "Common/Technic/TimeText.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Ui/TestHooks.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/Records/DlgMarkAdd.h"

namespace rewa_labels_test {

using LabelsTest = rewatest::QueryPageTest;

// The mark carries kCameraId as its camera, even where a test posts it as a result for kEast.
KvDOMAIN::RecordMark Mark(const char* name, const char* start, const char* end) {
    KvDOMAIN::RecordMark m;
    m.MarkName = name;
    std::snprintf(m.CameraId, sizeof m.CameraId, "%s", rewatest::kCameraId);
    m.StartTime = start;
    m.EndTime = end;
    return m;
}

// Mode 2 is the label mode and mode 1 the general one. The two query panels take turns: going back
// to the general tab has to bring its own panel back.
TEST_F(LabelsTest, TheLabelTabEntersLabelModeWithTheLabelQuery) {
    OpenPage();
    Click(page_->TabButton(CDlgPlayback::kLabelTab));
    EXPECT_EQ(g_nPlaybackTabMode, 2);
    EXPECT_TRUE(LabelQuery().IsWindowVisible());
    EXPECT_FALSE(Query().IsWindowVisible());
    EXPECT_TRUE(page_->RecordInfo()->List().IsWindowVisible());
    Click(page_->TabButton(CDlgPlayback::kGeneralTab));
    EXPECT_EQ(g_nPlaybackTabMode, 1);
    EXPECT_TRUE(Query().IsWindowVisible());
}

TEST_F(LabelsTest, FoundLabelsAreListedAndTheirPlayIconPlaysTheirSpan) {
    OpenPage();
    page_->OnTabCommand(CDlgPlayback::kLabelTab);
    // The two searches get the ids 31 and 32. Although kEast is ticked first, kCameraId's search
    // is the one with 31, as the results posted below show.
    business_.SetResultSequence("RecordMarkQuery", {31, 32});
    Tick(rewatest::kEast);
    Tick(rewatest::kCameraId);
    Click(LabelQuery().QueryButton());
    const FakeCall query = business_.LastCall("RecordMarkQuery");
    const auto& c = query.Arg<HLV_DATA_TYPE::RECORD_MARKCOND>(1);
    EXPECT_EQ(FormatDateTimeText(c.EndTime), "2013-05-07 15:20:10");
    // 大门 is window 1, 东门 window 2.
    business_.PostRecordMark(QuerySlotOf(LabelQuery()), rewatest::kEast, 32, 0, 1,
                             {Mark("人员翻越", "2013-05-07 08:00:00", "2013-05-07 08:30:00")});
    business_.PostRecordMark(QuerySlotOf(LabelQuery()), rewatest::kCameraId, 31, 0, 1,
                             {Mark("车辆闯杆", "2013-05-07 08:15:00", "2013-05-07 08:18:00")});
    CDlgRecordInfo& info = *page_->RecordInfo();
    // Posted results arrive later, so the test runs the event loop until both rows are there.
    RunUntil([&] { return info.List().GetItemCount() == 2; });
    // Rows come in the order the searches complete.
    const int row = info.List().GetItemText(0, 0) == "人员翻越" ? 0 : 1;
    EXPECT_EQ(info.List().GetItemText(1 - row, 0), "车辆闯杆");
    EXPECT_EQ(info.List().GetItemText(row, 1), "2013-05-07 08:00:00");
    EXPECT_EQ(info.List().GetItemText(row, 2), "2013-05-07 08:30:00");
    // The label found for kEast belongs to window 2, so its bar has to appear on that window's
    // slider.
    EXPECT_EQ(Slider(2).Marks().size(), 1u);
    EXPECT_EQ(Slider(2).Marks()[0].type, 0);

    CRect icon;
    // Column 3 holds the play icon. The click goes two pixels inside the image, as a hit elsewhere
    // in the cell would not test the icon.
    ASSERT_TRUE(info.List().GetCellImageRect(row, 3, icon));
    Click(info.List(), QPoint(icon.left + 2, icon.top + 2));
    EXPECT_TRUE(info.Bar()->IsWindowVisible());
    const FakeCall play = business_.LastCall("StartPlayback");
    ASSERT_EQ(play.Operation, "StartPlayback");
    // The request takes its span from the label, 08:00 to 08:30, and not from the query, whose end
    // is 15:20:10. Window 2 is selected since the label came from the camera placed there.
    const auto& request = play.Arg<HLV_DATA_TYPE::RECORD_INFO>(0);
    EXPECT_EQ(FormatDateTimeText(request.StartTime), "2013-05-07 08:00:00");
    EXPECT_EQ(FormatDateTimeText(request.EndTime), "2013-05-07 08:30:00");
    EXPECT_EQ(Grid().GetSelected(), 2);
}

TEST_F(LabelsTest, AnEmptyOrFailedLabelSearchShowsItsTip) {
    OpenPage();
    page_->OnTabCommand(CDlgPlayback::kLabelTab);
    // No rows with error 0 means nothing was found; a negative error means the search failed. The
    // two need different tips.
    const std::pair<int, const char*> cases[] = {{0, "大门 未查到标签"}, {-3, "大门 查询标签失败~"}};
    long id = 40;
    for (const auto& [error, tip] : cases) {
        // The id is raised before use, so the searches get 41 and 42. The late pages below are
        // fired with that same id and with 99, which was never given out.
        business_.SetResultSequence("RecordMarkQuery", {++id});
        Tick(rewatest::kCameraId);
        Click(LabelQuery().QueryButton());
        business_.PostRecordMark(QuerySlotOf(LabelQuery()), rewatest::kCameraId,
                                 static_cast<int>(id), error, 0, {});
        RunUntil([&] { return LabelQuery().InfoTip()->GetText() == tip; });
        // That search is over: its later pages, and those of searches never made, are refused.
        std::vector<KvDOMAIN::RecordMark> late;
        for (int unknown : {static_cast<int>(id), 99})
            EXPECT_EQ(business_.FireRecordMark(QuerySlotOf(LabelQuery()), rewatest::kCameraId,
                                               unknown, 0, 1, late),
                      -5)
                << unknown;
    }
}

TEST_F(LabelsTest, ColumnWidthsShareTheListInFifths) {
    // One fifth of the width is 100, and the first column takes two of them. For 503 the integer
    // division still gives 100, and the last column takes the remainder: 503 - 400 = 103.
    EXPECT_EQ(rewa::LabelColumnWidths(500), (std::vector<int>{200, 100, 100, 100}));
    EXPECT_EQ(rewa::LabelColumnWidths(503), (std::vector<int>{200, 100, 100, 103}));
}

TEST_F(LabelsTest, TheAddLabelDialogRefusesBlanksAndAThirtyThirdCharacter) {
    MakePage(1300, 800);
    std::vector<std::string> boxes;
    kvui::test::SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        boxes.push_back(r.text + "|" + r.caption);
        return IDOK;
    });
    INT_PTR result = -1;
    std::string typed;
    // The handler stands in for the modal loop: it drives the dialog while DoModal runs and
    // returns a value to end it.
    kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
        auto& add = dynamic_cast<CDlgMarkAdd&>(dialog);
        add.NameEdit().SetWindowText("   ");
        // Three blanks count as no name: the message box appears and the dialog stays open.
        add.OnOK();
        EXPECT_TRUE(add.IsWindowVisible());
        add.NameEdit().SetWindowText("");
        // Goes through simulated typing, so the edit's length limit applies to it: of the 33
        // characters, 32 remain.
        kvtest::Type(add.NameEdit(), std::string(33, 'x'));
        typed = add.NameEdit().GetWindowText();
        add.NameEdit().SetWindowText(" 闯杆 ");
        add.OnOK();
        return -2;
    });
    CDlgMarkAdd dialog(page_.get());
    dialog.SetSkinModule(skin_);
    result = dialog.DoModal();
    // Both handlers hold references to this test's locals and must be taken out before those go
    // away.
    kvui::test::SetModalHandler(nullptr);
    kvui::test::SetMessageBoxHandler(nullptr);
    // A single box in the list proves that the second OnOK raised no complaint. The accepted name
    // keeps its outer blanks.
    ASSERT_EQ(boxes, (std::vector<std::string>{"请输入有效值|提示"}));
    EXPECT_EQ(typed.size(), 32u);
    EXPECT_EQ(dialog.GetMarkName(), " 闯杆 ");
    (void)result;
}

}  // namespace rewa_labels_test

namespace rewa_labels_test {

// The label list's header band is the skin's, as the rest of the list.
TEST_F(LabelsTest, TheLabelListHeaderTakesTheSkinsBand) {
    OpenPage();
    ListCtrlStyle style;
    ASSERT_TRUE(SkinXml::GetInstance()->GetListCtrlStyle("Base", "ListCtrl", "ImageList", style));
    // The skin stores the gradient in a rectangle-like value whose left, top and right are used as
    // red, green and blue.
    EXPECT_EQ(page_->RecordInfo()->List().Header().GradientAt(0),
              RGB(style.headerGradient.left, style.headerGradient.top, style.headerGradient.right));
}

// Each tab shows its own bars: a label played in 标签回放 leaves the record bars of 常规回放
// as they were, and the label's bar comes back with its tab.
TEST_F(LabelsTest, EachTabShowsItsOwnBars) {
    OpenPage();
    std::vector<KvDOMAIN::RecordInfo> records = {Record(8, 0, 9, 0)};
    page_->OnRecordInfo(1, records);
    // The start in UTC seconds serves to recognise the record's bar again after the label tab has
    // been visited.
    const auto recordStart = static_cast<uint32_t>(HlvTimeToUtc(records[0].StartTime));
    ASSERT_EQ(Slider(1).Marks().size(), 1u);
    EXPECT_EQ(Slider(1).Marks()[0].start, recordStart);

    Click(page_->TabButton(CDlgPlayback::kLabelTab));
    EXPECT_TRUE(Slider(1).Marks().empty()) << "the label tab has found nothing yet";
    std::vector<KvDOMAIN::RecordMark> marks = {
        Mark("车辆闯杆", "2024-03-05 08:15:00", "2024-03-05 08:18:00")};
    // Arrives while the label tab is open, so the new bar is shown at once; the record's bar must
    // survive it unseen.
    page_->OnRecordMark(1, marks);
    ASSERT_EQ(Slider(1).Marks().size(), 1u);
    EXPECT_EQ(Slider(1).Marks()[0].type, 0);

    Click(page_->TabButton(CDlgPlayback::kGeneralTab));
    ASSERT_EQ(Slider(1).Marks().size(), 1u);
    EXPECT_EQ(Slider(1).Marks()[0].start, recordStart) << "the record's bar, not the label's";

    Click(page_->TabButton(CDlgPlayback::kLabelTab));
    ASSERT_EQ(Slider(1).Marks().size(), 1u);
    EXPECT_EQ(Slider(1).Marks()[0].type, 0);
}

}  // namespace rewa_labels_test
