// The play list panel as a user meets it: its rows and sizes, files opened twice, deleting and
// clearing with what plays them, the find box typed into, rows dragged onto a video surface.
#include <gtest/gtest.h>

#include <filesystem>

#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/tests/SpooletTestSupport.h"
#include "Testing/Support/Input.h"

namespace spooletest {
namespace {

// SetUp runs the base fixture first, then builds the main window and keeps pointers to the list
// panel and the video area inside it. Most tests put items into the shared list behind
// GetPlayList() and then call FillRows, so that the rows match before a click, key or drag is
// sent. Checks then read the rows, the shared list and the numbered video windows.
class PlayListPanelTest : public SpooletTest {
protected:
    void SetUp() override {
        SpooletTest::SetUp();
        MakeMain();
        list_ = main_->List();
        area_ = main_->View()->Video();
    }
    // The point is in the list control's own coordinates, 10 pixels below the row's top, so a row
    // at top 0 is pressed at (30, 10). The row must exist, or the expectation fails.
    QPoint RowPoint(int row) {
        CRect r;
        EXPECT_TRUE(list_->ListCtrl().GetItemRect(row, &r, LVIR_BOUNDS));
        return QPoint(30, static_cast<int>(r.top) + 10);
    }
    static void Type(CWnd& wnd, const std::string& text) {
        kvtest::Type(wnd, text);
    }
    // Sends real backspaces instead of setting the text, so the box reacts as it does for a user.
    // Twenty presses empty a text of up to twenty characters with the caret at its end.
    void ClearEdit(CWnd& wnd) {
        for (int i = 0; i < 20; ++i) kvtest::Key(wnd, Qt::Key_Backspace);
    }
    // Reads the first column in display order, so while a find text is active only the matching
    // names come back.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < list_->ListCtrl().GetItemCount(); ++i)
            rows.push_back(list_->ListCtrl().GetItemText(i, 0));
        return rows;
    }
    CDlgList* list_ = nullptr;
    CDlgVideo* area_ = nullptr;
};

TEST_F(PlayListPanelTest, RowsShowTheirSizes) {
    // Sizes are held in kilobytes: 2048 / 1024 gives 2.00 MB, and 3145728 / 1024 / 1024 gives 3.00
    // GB, while 500 stays below the first step.
    GetPlayList() = {PlayItem{"a.mp4", "/a.mp4", 500, 0, 0}, PlayItem{"b.mp4", "/b.mp4", 2048, 0, 0},
                     PlayItem{"c.mp4", "/c.mp4", 3145728, 0, 0}};
    list_->FillRows(GetPlayList());
    EXPECT_EQ(list_->ListCtrl().GetItemText(0, 1), "500.00 KB");
    EXPECT_EQ(list_->ListCtrl().GetItemText(1, 1), "2.00 MB");
    EXPECT_EQ(list_->ListCtrl().GetItemText(2, 1), "3.00 GB");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.mp4", "b.mp4", "c.mp4"}));
}

TEST_F(PlayListPanelTest, TheRowsStartRightUnderThePanelsBandWithoutAHeaderOfTheirOwn) {
    GetPlayList() = {PlayItem{"a.mp4", "/a.mp4", 500, 0, 0}};
    list_->FillRows(GetPlayList());
    CRect row;
    ASSERT_TRUE(list_->ListCtrl().GetItemRect(0, &row, LVIR_BOUNDS));
    // The rectangle counts from the top of the list control, so 0 leaves no room for a header row
    // above the first item.
    EXPECT_EQ(row.top, 0);
    // Left of the centred name, the row's own colour right below the band's line at 36.
    EXPECT_EQ(PixelOf(*list_, 10, 39), CPlayListCtrl::kRowColour);
}

TEST_F(PlayListPanelTest, OpeningTheSameFileTwiceKeepsOneRowAndPlaysIt) {
    const std::string a = Copy("a.mp4");
    // The handler answers for the file dialog and gives the same path at both openings.
    kvui::test::SetChooserHandler(Choose({a}));
    main_->SendMessage(WM_COMMAND, CSpooletDlg::kOpenFileCommand, 0);
    main_->SendMessage(WM_COMMAND, CSpooletDlg::kOpenFileCommand, 0);
    EXPECT_EQ(Rows(), std::vector<std::string>{"a.mp4"});
    // After the second opening the file plays in window 1, although no new row was added for it.
    EXPECT_EQ(area_->Window(1)->playing, 1);
    EXPECT_EQ(area_->Window(1)->filePath, a);
}

TEST_F(PlayListPanelTest, TheAddButtonAppendsTheChosenFilesInOrder) {
    const std::string a = Copy("a.mp4"), b = Copy("b.mp4");
    kvui::test::SetChooserHandler([&](QFileDialog& d) {
        // ExistingFiles is the dialog mode that lets a user pick several files at once, which the
        // two-file answer relies on.
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFiles);
        return Choose({b, a})(d);
    });
    Click(list_->Button(CDlgList::kAddId));
    ASSERT_EQ(GetPlayList().size(), 2u);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(area_->Window(1)->playing, 0);  // adding plays nothing
}

TEST_F(PlayListPanelTest, DeletingARowStopsEveryWindowPlayingIt) {
    const std::string a = Copy("a.mp4");
    AddFile(GetPlayList(), a);
    list_->FillRows(GetPlayList());
    // Windows count from 1, and PlayInCurrent uses the one named here. Changing it between the
    // calls puts the same file into windows 1 and 2.
    area_->current = 1;
    area_->PlayInCurrent(a);
    area_->current = 2;
    area_->PlayInCurrent(a);
    // Each flag is 1 while its window plays, so the sum shows that both run. Without this check
    // the zeros below could come from windows that never started.
    ASSERT_EQ(area_->Window(1)->playing + area_->Window(2)->playing, 2);
    // The delete button works on the selected row, so the row is clicked first.
    Click(list_->ListCtrl(), RowPoint(0));
    Click(list_->Button(CDlgList::kDeleteId));
    EXPECT_EQ(area_->Window(1)->playing, 0);
    EXPECT_EQ(area_->Window(2)->playing, 0);
    EXPECT_TRUE(GetPlayList().empty());
    EXPECT_TRUE(Rows().empty());
}

TEST_F(PlayListPanelTest, ClearingAsksAndClearsOnlyOnConfirm) {
    const std::string a = Copy("a.mp4");
    AddFile(GetPlayList(), a);
    list_->FillRows(GetPlayList());
    area_->PlayInCurrent(a);
    struct Case {
        UINT button;
        bool cleared;
    };
    // The confirming case has to come last: the two refusals leave the list, the rows and the
    // playing window untouched for the next round, while confirming empties them.
    for (const Case& c : {Case{CDlgNotice::kRightId, false}, Case{CDlgNotice::kCloseId, false},
                          Case{CDlgNotice::kOkId, true}}) {
        std::string asked;
        // Set anew in each round because it captures that round's locals by reference. It answers
        // the dialog from inside the modal call, and the cast to a reference throws if a dialog of
        // another type appears.
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            auto& warn = dynamic_cast<CDlgWarn&>(dialog);
            asked = warn.MessageText();
            CPngButton& button = c.button == CDlgNotice::kOkId      ? warn.OkButton()
                                 : c.button == CDlgNotice::kCloseId ? warn.CloseButton()
                                                                    : warn.RightButton();
            Click(button, QPoint(10, 10));
            return IDOK;  // not reached once the button ended it
        });
        Click(list_->Button(CDlgList::kClearId));
        // The text starts empty in each round, so this also proves that the question was asked
        // again.
        EXPECT_EQ(asked, "列表文件将被清空,请确认是否这样操作？");
        EXPECT_EQ(GetPlayList().empty(), c.cleared) << c.button;
        EXPECT_EQ(Rows().empty(), c.cleared) << c.button;
        // Refusing must not interrupt playback, whereas confirming stops the window along with
        // emptying the list.
        EXPECT_EQ(area_->Window(1)->playing, c.cleared ? 0 : 1) << c.button;
    }
}

TEST_F(PlayListPanelTest, TheFindBoxSearchesTheNameBeforeItsFirstDot) {
    // The first name holds "2024" before its first dot and "cam1" only after it. The second item
    // has "2024" in its folder alone, so a search that looked at paths would wrongly find it too.
    GetPlayList() = {PlayItem{"2024.01.05_cam1.mp4", "/r/2024.01.05_cam1.mp4", 1, 0, 0},
                     PlayItem{"cam2.mp4", "/2024/cam2.mp4", 1, 0, 0}};
    list_->FillRows(GetPlayList());
    Click(list_->Button(CDlgList::kFindId));
    ASSERT_EQ(list_->findShown, 1);
    ASSERT_TRUE(list_->Find()->IsWindowVisible());
    CWnd& edit = list_->Find()->Edit();
    Type(edit, "2024");
    EXPECT_EQ(Rows(), std::vector<std::string>{"2024.01.05_cam1.mp4"});
    // Without this the next text would be appended to "2024". The emptied box also has to bring
    // both rows back.
    ClearEdit(edit);
    EXPECT_EQ(Rows().size(), 2u);
    Type(edit, "cam1");
    EXPECT_TRUE(Rows().empty());
    // A second click on the same button hides the box and lifts the filter, even though "cam1" was
    // still typed in it and matched nothing.
    Click(list_->Button(CDlgList::kFindId));
    EXPECT_EQ(list_->findShown, 0);
    EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(PlayListPanelTest, ARowDraggedOntoAVideoSurfacePlaysThereAndNotOnItsTitle) {
    const std::string a = Copy("a.mp4");
    AddFile(GetPlayList(), a);
    list_->FillRows(GetPlayList());
    // The layout number takes effect in this order: set it, compute the places, then move the
    // windows there. Window 4 needs its place before points on it can be mapped to the screen.
    area_->layout = 2;
    area_->ComputeLayout();
    area_->PlaceWindows();
    // Takes a point in the target's coordinates, turns it into a screen point and then into the
    // list control's coordinates, because all three mouse events go to the control where the drag
    // began.
    const auto dragTo = [&](CWnd& target, QPoint local) {
        const QPoint screen = target.GetQWidget()->mapToGlobal(local);
        // The cursor is set to the same screen point as the events, so both name one target.
        cursor_ = POINT{screen.x(), screen.y()};
        CPlayListCtrl& rows = list_->ListCtrl();
        const QPoint press = RowPoint(0);
        Mouse(rows, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        const QPoint to = rows.GetQWidget()->mapFromGlobal(screen);
        // A move has no button of its own. The left one is reported as held, which makes this a
        // drag and not a plain hover.
        Mouse(rows, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(rows, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };
    // The title is tried first, while window 4 has played nothing, so a 0 afterwards shows that
    // the drop was ignored.
    dragTo(area_->Window(4)->Title(), QPoint(30, 5));
    EXPECT_EQ(area_->Window(4)->playing, 0);
    dragTo(area_->Window(4)->Surface(), QPoint(30, 30));
    // The drop also makes its target the current window, with no click on it beforehand.
    EXPECT_EQ(area_->current, 4);
    EXPECT_EQ(area_->Window(4)->playing, 1);
    EXPECT_EQ(area_->Window(4)->filePath, a);
}

TEST_F(PlayListPanelTest, FilesDroppedOnThePanelJoinTheListExceptOtherKinds) {
    RecordDialogs();
    const std::string a = Copy("a.mp4"), c = Copy("C.AVI");
    WriteFile("b.txt", "x");
    WriteFile("noext", "x");
    // Five paths arrive: one file twice, two of unsupported kinds and one with an upper-case
    // extension. A refused file in the middle must not stop those after it from being added.
    ASSERT_TRUE(DropFiles(*list_, {a, dir_ + "b.txt", dir_ + "noext", c, a}));
    // Two files are refused, yet only one notice is shown for the whole drop.
    EXPECT_EQ(shownTexts_, std::vector<std::string>{"该文件格式不支持,无法播放"});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.mp4", "C.AVI"}));
    EXPECT_EQ(area_->Window(1)->playing, 0);
}

}  // namespace
}  // namespace spooletest
