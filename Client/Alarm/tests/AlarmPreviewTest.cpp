/*
 * Plays an operator who previews rows of the alarm list, and checks which cameras end up in the
 * pop-up record that reaches the frame. A test feeds notices to the bar, then calls Preview with a
 * function that acts inside the camera chooser, and afterwards reads frame_.popups. The chooser
 * runs only through the modal handler, so everything done to it has to happen inside that
 * function. The cameras the business double knows decide what the chooser can offer.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "Client/Alarm/DlgAlarmEvent.h"
#include "Client/Alarm/ShowAlarmCameraDlg.h"
#include "Client/Alarm/tests/AlarmTestSupport.h"
#include "Platform/Ui/TestHooks.h"
#include "Testing/Support/Input.h"
#include "UiKit/SkinXml.h"

namespace alarm_preview_test {

using alarmtest::Notice;
using alarmtest::TypeRow;

// The id goes into a fixed array: snprintf cuts an id that is too long and still terminates it.
KvDOMAIN::Camera Camera(const std::string& id, const std::string& name) {
    KvDOMAIN::Camera c;
    std::snprintf(c.DeviceID, sizeof c.DeviceID, "%s", id.c_str());
    c.Name = name;
    return c;
}

class AlarmPreview : public alarmtest::AlarmWindowTest {
protected:
    void SetUp() override {
        AlarmWindowTest::SetUp();
        business_.AlarmTypes = {TypeRow(1, true, true)};
        // Leaves 17 known cameras out of C1 to C20; the test of the 16-camera limit depends on
        // that count.
        for (int i = 1; i <= 20; ++i) {
            const std::string id = "C" + std::to_string(i);
            // Cameras 4, 9 and 15 are unknown to the business manager.
            if (i != 4 && i != 9 && i != 15) business_.Cameras[id] = Camera(id, "cam" + std::to_string(i));
        }
        ASSERT_TRUE(frame_.CreatePopup(CRect(0, 0, 1200, 800)));
        // The host is 716 - 500 = 216 pixels high, the same height the bar is given below, so the
        // bar fills it.
        ASSERT_TRUE(host_.CreateChild(&frame_, CRect(0, 500, 1200, 716)));
        bar_.SetContext(&business_, nullptr);
        ASSERT_TRUE(bar_.Create(skin_, &host_));
        bar_.MoveWindow(CRect(0, 0, 1200, 216));
    }
    // The bar goes before the frame that contains it, and both go before the base fixture is torn
    // down.
    void TearDown() override {
        bar_.DestroyWindow();
        frame_.DestroyWindow();
        AlarmWindowTest::TearDown();
    }

    // Runs the preview of a row with the chooser answered by the given function.
    void Preview(int row, std::function<INT_PTR(CShowAlarmCameraDlg&)> answer) {
        // Counts afresh for each preview, so the value a test reads belongs to its latest Preview
        // call.
        chooserOpened_ = 0;
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            // Other modal dialogs, such as a message box raised by the chooser, are answered with
            // Cancel and are not counted.
            auto* chooser = dynamic_cast<CShowAlarmCameraDlg*>(&dialog);
            if (!chooser) return IDCANCEL;
            ++chooserOpened_;
            return answer(*chooser);
        });
        bar_.AlarmList().OnAlarmPreview(row);
        // The posted pop-up request, if any, arrives.
        QCoreApplication::processEvents();
    }
    // Marks the first rows from the top. Passing LVIS_SELECTED as the mask too leaves the other
    // state bits of a row alone.
    static void Mark(CShowAlarmCameraDlg& chooser, int rows) {
        for (int r = 0; r < rows; ++r) chooser.List().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Hands the key straight to PreTranslateMessage, so the result does not depend on which
    // control has the focus.
    static void Key(CShowAlarmCameraDlg& chooser, UINT key) {
        MSG msg;
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        chooser.PreTranslateMessage(&msg);
    }

    alarmtest::FrameWnd frame_;
    uitest::RecordingWnd host_;
    CDlgAlarmEvent bar_{"/opt/tavrin"};
    int chooserOpened_ = 0;
};

// Rows 0 and 2 of three are marked, so the record must carry C1 and C3 in list order and leave C2
// out.
TEST_F(AlarmPreview, SeveralLinkedCamerasOpenTheChooserAndEnterConfirmsTheMarks) {
    bar_.OnAlarmNotice(Notice("S1", "Gate", 1, {"C1", "C2", "C3"}));
    Preview(0, [](CShowAlarmCameraDlg& chooser) {
        EXPECT_EQ(chooser.List().GetItemCount(), 3);
        EXPECT_EQ(chooser.List().GetItemText(1, 1), "cam2");
        chooser.List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        chooser.List().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        Key(chooser, VK_RETURN);
        return static_cast<INT_PTR>(-7);  // ended by Enter already
    });
    EXPECT_EQ(chooserOpened_, 1);
    ASSERT_EQ(frame_.popups.size(), 1u);
    const AlarmPopupInfo& record = *frame_.popups[0];
    EXPECT_FALSE(record.isAutoPopup);
    // The record's cameraId is the id of the alarm's source; the cameras to show are in cameraIds.
    EXPECT_STREQ(record.cameraId, "S1");
    EXPECT_EQ(record.alarmSource, "Gate");
    // The notice carries only type number 1; this is the name that GetAlarmTypeName gives for it.
    EXPECT_EQ(record.alarmTypeName, "视频遮挡");
    EXPECT_EQ(record.cameraIds, (std::vector<std::string>{"C1", "C3"}));
}

// The alarm list sits at the bottom of the screen: the chooser centred on it is kept inside
// the work area, buttons and all.
TEST_F(AlarmPreview, TheChooserOpensInsideTheWorkArea) {
    kvui::test::SetWorkAreaProvider([] { return RECT{0, 0, 1920, 1040}; });
    // With the frame's top at 780, the bar's host at 500 inside it covers about 1280 to 1496 on
    // the screen, wholly below the work area's bottom of 1040. A chooser 322 high centred there
    // would span about 1227 to 1549, so it has to be moved up to pass.
    frame_.MoveWindow(CRect(0, 780, 1200, 1580));
    frame_.ShowWindow(SW_SHOW);
    bar_.OnAlarmNotice(Notice("S1", "Gate", 1, {"C1", "C2", "C3"}));
    CRect placed;
    Preview(0, [&](CShowAlarmCameraDlg& chooser) {
        chooser.GetWindowRect(&placed);
        return static_cast<INT_PTR>(IDCANCEL);
    });
    // Takes the made-up screen away again so that later tests do not inherit it.
    kvui::test::SetWorkAreaProvider(nullptr);
    // The full size shows that the chooser was moved and not shrunk. It also fails if the chooser
    // never opened, since placed would then stay empty.
    EXPECT_EQ(placed.Size(), CSize(240, 322));
    EXPECT_GE(placed.top, 0);
    EXPECT_LE(placed.bottom, 1040);
    EXPECT_GE(placed.left, 0);
    EXPECT_LE(placed.right, 1920);
}

// A row the operator clicks is drawn in the skin's colour of a selected row.
TEST_F(AlarmPreview, AClickedAlarmRowTakesTheSkinsSelectedRowColour) {
    frame_.ShowWindow(SW_SHOW);
    bar_.OnAlarmNotice(Notice("S1", "Gate", 1, {"C1", "C2"}));
    CListCtrlCl& list = bar_.AlarmList().List();
    // Lets the pending show and layout events run before the row's rectangle is read.
    QCoreApplication::processEvents();
    CRect row;
    ASSERT_TRUE(list.GetItemRect(0, &row, LVIR_BOUNDS));
    const QPoint at(static_cast<int>(row.left) + 3, static_cast<int>(row.CenterPoint().y));
    kvtest::Click(list, at);
    ASSERT_TRUE(list.GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED);
    ListCtrlStyle style;
    ASSERT_TRUE(SkinXml::GetInstance()->GetBaseCheckBoxListStyle(style));
    const COLORREF wanted = style.selectedRowColor.ToColorRef();
    const QImage shown = list.GetQWidget()->grab().toImage();
    int matching = 0, total = 0;
    // Samples one line of pixels, 8 above the row's middle. The row may be wider than the grabbed
    // image, hence the second bound.
    for (int x = static_cast<int>(row.left); x < static_cast<int>(row.right) && x < shown.width(); ++x) {
        const QRgb p = shown.pixel(x, at.y() - 8);
        ++total;
        matching += RGB(qRed(p), qGreen(p), qBlue(p)) == wanted;
    }
    // More than half is enough, as other things drawn in the row may cover part of the background.
    // If no pixel was sampled the check fails too, because 0 is not greater than 0.
    EXPECT_GT(matching, total / 2) << matching << " of " << total;
}

// Covers two ways to end without a pop-up: confirming with no row marked, and pressing Escape with
// both rows marked, where the marks must be dropped.
TEST_F(AlarmPreview, ConfirmingNothingOrClosingShowsNothing) {
    bar_.OnAlarmNotice(Notice("S1", "Gate", 1, {"C1", "C2"}));
    Preview(0, [](CShowAlarmCameraDlg& chooser) {
        chooser.SendMessage(WM_COMMAND, MAKEWPARAM(CShowAlarmCameraDlg::kConfirmId, BN_CLICKED), 0);
        return static_cast<INT_PTR>(-7);
    });
    Preview(0, [](CShowAlarmCameraDlg& chooser) {
        Mark(chooser, 2);
        Key(chooser, VK_ESCAPE);
        return static_cast<INT_PTR>(-7);
    });
    EXPECT_TRUE(frame_.popups.empty());
}

TEST_F(AlarmPreview, SeventeenMarksAreRefusedAndSixteenPass) {
    std::vector<std::string> linked;
    for (int i = 1; i <= 20; ++i) linked.push_back("C" + std::to_string(i));
    bar_.OnAlarmNotice(Notice("S1", "Gate", 1, linked));
    Preview(0, [&](CShowAlarmCameraDlg& chooser) {
        // 20 offered, 17 known: numbered with gaps where the unknown ones were.
        EXPECT_EQ(chooser.List().GetItemCount(), 17);
        // Row 3 is the fourth known camera, C5, since C4 is skipped. Its number stays 5, the place
        // it had among the linked cameras.
        EXPECT_EQ(chooser.List().GetItemText(3, 0), "5");
        Mark(chooser, 17);
        // The refusal box, answered by the modal handler as Cancel.
        chooser.SendMessage(WM_COMMAND, MAKEWPARAM(CShowAlarmCameraDlg::kConfirmId, BN_CLICKED), 0);
        // After the refusal the chooser must hand out no cameras and still be running, so that the
        // operator can take a mark away and confirm again.
        std::vector<std::string> none;
        chooser.GetSelectedCameras(none);
        EXPECT_TRUE(none.empty());
        EXPECT_TRUE(chooser.IsInModalLoop());
        // A state of 0 under the LVIS_SELECTED mask clears the mark of the last row, which brings
        // 17 marks down to 16.
        chooser.List().SetItemState(16, 0, LVIS_SELECTED);
        chooser.SendMessage(WM_COMMAND, MAKEWPARAM(CShowAlarmCameraDlg::kConfirmId, BN_CLICKED), 0);
        return static_cast<INT_PTR>(-7);
    });
    ASSERT_EQ(frame_.popups.size(), 1u);
    EXPECT_EQ(frame_.popups[0]->cameraIds.size(), 16u);
    // The known cameras run C1, C2, C3, C5, so index 3 is C5.
    EXPECT_EQ(frame_.popups[0]->cameraIds[3], "C5");
}

// Neither notice has linked cameras; they differ in device type, 132 and 111. The first source is
// shown as its own only camera, the second gives no pop-up, and so a single record is expected
// after both previews.
TEST_F(AlarmPreview, CameraSourceWithoutLinksShowsItselfWithoutTheChooser) {
    bar_.OnAlarmNotice(Notice("34020000001320000001", "", 1, {}, 132));
    bar_.OnAlarmNotice(Notice("S9", "Panel", 1, {}, 111));
    Preview(0, [](CShowAlarmCameraDlg&) { return static_cast<INT_PTR>(IDOK); });
    Preview(1, [](CShowAlarmCameraDlg&) { return static_cast<INT_PTR>(IDOK); });
    EXPECT_EQ(chooserOpened_, 0);
    ASSERT_EQ(frame_.popups.size(), 1u);
    EXPECT_EQ(frame_.popups[0]->cameraIds, (std::vector<std::string>{"34020000001320000001"}));
    // An empty source name is told as not known.
    EXPECT_EQ(frame_.popups[0]->alarmSource, "未获取");
}

// Parentheses in the name must not disturb the row: both links are offered, and the record keeps
// the id S7 and the whole name.
TEST_F(AlarmPreview, SourceNameWithParenthesesStillFindsItsLinks) {
    bar_.OnAlarmNotice(Notice("S7", "Gate (north)", 1, {"C1", "C2"}));
    Preview(0, [](CShowAlarmCameraDlg& chooser) {
        EXPECT_EQ(chooser.List().GetItemCount(), 2);
        Mark(chooser, 1);
        Key(chooser, VK_RETURN);
        return static_cast<INT_PTR>(-7);
    });
    ASSERT_EQ(frame_.popups.size(), 1u);
    EXPECT_STREQ(frame_.popups[0]->cameraId, "S7");
    EXPECT_EQ(frame_.popups[0]->alarmSource, "Gate (north)");
}

}  // namespace alarm_preview_test
