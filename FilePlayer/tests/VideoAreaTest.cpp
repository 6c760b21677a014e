// The video area as a user meets it: the current window's green frame in the grabbed picture,
// double clicks toggling the single window, files dropped from the desktop.
#include <gtest/gtest.h>

#include <filesystem>

#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/tests/SpooletTestSupport.h"

namespace spooletest {
namespace {

// Makes the main window for each test and keeps a pointer to its video area. The pointer is
// borrowed: it is no longer valid once the base TearDown has destroyed the main window.
class VideoAreaTest : public SpooletTest {
protected:
    void SetUp() override {
        SpooletTest::SetUp();
        MakeMain();
        area_ = main_->View()->Video();
        ASSERT_NE(area_, nullptr);
    }
    // The order matters: the layout number is set first, the rectangles are worked out from it,
    // and the windows are then put in place.
    void SetLayout(int layout) {
        area_->layout = layout;
        area_->ComputeLayout();
        area_->PlaceWindows();
    }
    // A copy of the test pattern under another name in the program folder.
    std::string Copy(const std::string& name) {
        // This Copy hides the one in the base class. It makes no folders, so the name must lie in
        // a folder that already exists.
        const std::string path = dir_ + name;
        std::filesystem::copy_file(Clip("mp4"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    // In screen coordinates, with windows numbered from 1. The layout must already have placed the
    // window.
    POINT CentreOf(int number) {
        CRect r;
        area_->Window(number)->Surface().GetWindowRect(&r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    CDlgVideo* area_ = nullptr;
};

TEST_F(VideoAreaTest, OnlyTheCurrentWindowShowsAGreenFrame) {
    SetLayout(2);
    Click(area_->Window(2)->Surface(), QPoint(30, 30));
    EXPECT_EQ(area_->current, 2);
    // WindowRect counts from 0 while Window counts from 1, so index 1 is the rectangle of window
    // 2.
    const CRect one = area_->WindowRect(0);
    const CRect two = area_->WindowRect(1);
    // The frame lies just outside the window's rectangle: left - 1 is the last column before it,
    // and right, being exclusive, is the first column after it.
    EXPECT_EQ(PixelOf(*area_, static_cast<int>(two.left) - 1, static_cast<int>(two.top) + 20),
              RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(*area_, static_cast<int>(two.right), static_cast<int>(two.top) + 20),
              RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(*area_, static_cast<int>(one.left) - 1, static_cast<int>(one.top) + 20),
              RGB(12, 56, 78));
    // A right click makes its window current too.
    Click(area_->Window(1)->Title(), QPoint(30, 5), Qt::RightButton);
    EXPECT_EQ(area_->current, 1);
    EXPECT_EQ(PixelOf(*area_, static_cast<int>(one.left) - 1, static_cast<int>(one.top) + 20),
              RGB(0, 255, 0));
}

TEST_F(VideoAreaTest, ADoubleClickTogglesTheSingleWindowOnSurfaceAndTitle) {
    SetLayout(2);
    DoubleClick(area_->Window(3)->Surface());
    EXPECT_EQ(area_->layout, 11);
    EXPECT_EQ(area_->current, 3);
    EXPECT_TRUE(area_->Window(3)->IsWindowVisible());
    EXPECT_FALSE(area_->Window(1)->IsWindowVisible());
    CRect client;
    area_->GetClientRect(&client);
    // Index 2 is window 3. It fills the area but for one pixel on each side: a client area of 800
    // by 600 gives 1, 1, 799, 599.
    EXPECT_EQ(area_->WindowRect(2), CRect(1, 1, client.right - 1, client.bottom - 1));
    DoubleClick(area_->Window(3)->Title(), QPoint(40, 5));
    // The layout from before the first double click comes back, so it has to be remembered while
    // the single window, layout 11, is shown.
    EXPECT_EQ(area_->layout, 2);
    EXPECT_TRUE(area_->Window(1)->IsWindowVisible());
}

TEST_F(VideoAreaTest, ADropPlaysUpToTheFirstFileOfAnotherKind) {
    RecordDialogs();
    const std::string a = Copy("a.mp4"), c = Copy("c.mp4");
    WriteFile("b.txt", "text");
    // The files are taken in order: a.mp4 plays, b.txt brings the message and ends the run, and
    // c.mp4 is neither played nor listed. The drop as a whole still counts as accepted.
    ASSERT_TRUE(DropFiles(*area_, {a, dir_ + "b.txt", c}));
    EXPECT_EQ(shownTexts_, std::vector<std::string>{"该文件格式不支持,无法播放"});
    EXPECT_EQ(area_->Window(1)->playing, 1);
    EXPECT_EQ(area_->Window(1)->filePath, a);
    ASSERT_EQ(GetPlayList().size(), 1u);
    EXPECT_EQ(GetPlayList()[0].path, a);
    EXPECT_EQ(area_->Window(2)->playing, 0);
    WaitFor([&] { return main_->List()->ListCtrl().GetItemCount() == 1; });
    EXPECT_EQ(main_->List()->ListCtrl().GetItemText(0, 0), "a.mp4");
}

TEST_F(VideoAreaTest, TwoDroppedFilesPlayInWindowsOneAndTwoWhateverIsCurrent) {
    SetLayout(1);
    // Set directly, to show that a drop of several files starts at window 1 and leaves the current
    // window alone.
    area_->current = 5;
    const std::string a = Copy("a.mp4"), b = Copy("B.MP4");
    ASSERT_TRUE(DropFiles(*area_, {a, b}));
    EXPECT_EQ(area_->Window(1)->filePath, a);
    EXPECT_EQ(area_->Window(2)->filePath, b);  // the path as dropped, its extension unchanged
    EXPECT_EQ(area_->Window(1)->playing, 1);
    EXPECT_EQ(area_->Window(2)->playing, 1);
    EXPECT_EQ(area_->current, 5);
}

TEST_F(VideoAreaTest, OneFileDroppedOnWindowSevenPlaysThere) {
    SetLayout(4);
    const std::string a = Copy("a.mp4");
    // The fake cursor is in screen coordinates and the drop point in those of the area. Both name
    // the same spot, so the two ways of finding the target agree on window 7.
    cursor_ = CentreOf(7);
    CPoint at(cursor_);
    area_->ScreenToClient(&at);
    ASSERT_TRUE(DropFiles(*area_, {a}, QPoint(static_cast<int>(at.x), static_cast<int>(at.y))));
    EXPECT_EQ(area_->current, 7);
    EXPECT_EQ(area_->Window(7)->playing, 1);
    EXPECT_EQ(area_->Window(7)->filePath, a);
    EXPECT_EQ(area_->Window(1)->playing, 0);
}

}  // namespace
}  // namespace spooletest
