// The snapshot and record tips on the offscreen platform: pictures that ffmpeg wrote, drawn
// upright or not at all, the path's link and its one reveal per showing, the closing rules,
// and the tips' pictures in both skins.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Ui/Font.h"
#include "Platform/Ui/GuiText.h"
#include "Platform/Win/Paths.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Common/DlgRecordInfoTip.h"
#include "plugins/Common/DlgSnapShotInfoTip.h"
#include "plugins/Common/ElidedText.h"
#include "plugins/Common/FileReveal.h"

namespace file_info_tips_test {

// A 64 x 64 picture, red above blue, in ffmpeg's pixel format; flipped and marked top-down
// (negative height) when asked, so that both stored orders show the same picture.
bool MakeBmp(const std::string& path, const char* pixelFormat, bool topDown) {
    // vstack puts input 0, red, above input 1, blue: two pictures of 64 x 32 make one of 64 x 64.
    std::string graph = std::string("[0][1]vstack,format=") + pixelFormat;
    // The rows are reversed here and the height is negated below; the two changes cancel out, so
    // the picture shown stays red above blue.
    if (topDown) graph += ",vflip";
    const kvtest::ProgramResult made = kvtest::RunProgram(
        {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=red:s=64x32", "-f", "lavfi",
         "-i", "color=c=blue:s=64x32", "-filter_complex", graph, "-frames:v", "1", path});
    if (made.exitCode != 0) {
        ADD_FAILURE() << made.output;
        return false;
    }
    if (!topDown) return true;
    // Opening for both reading and writing without trunc keeps the file's contents, so just the
    // height is patched in place.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    int32_t height = 0;
    // A bitmap's height is at byte 22: 14 bytes of file header, then 4 of header size and 4 of
    // width. Here 64 becomes -64.
    file.seekg(22);
    file.read(reinterpret_cast<char*>(&height), 4);
    height = -height;
    file.seekp(22);
    file.write(reinterpret_cast<const char*>(&height), 4);
    // A failed open, read or seek leaves the stream in its failed state, so this one check covers
    // the earlier steps too.
    return static_cast<bool>(file);
}

// ffmpeg's colour sources go through YUV: a colour comes back a few steps off.
bool Near(QRgb got, QRgb want) {
    // Each channel is judged on its own: against 255, a value of 247 passes and 246 fails.
    return std::abs(qRed(got) - qRed(want)) <= 8 && std::abs(qGreen(got) - qGreen(want)) <= 8 &&
           std::abs(qBlue(got) - qBlue(want)) <= 8;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that cannot be opened gives an
    // empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
    // Truncating matters where one file name is written again and again: a shorter text must not
    // keep the tail of a longer one.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class FileInfoTipsTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Set before the tips exist, so a click in a test fills revealed_ and does not reach the
        // desktop's file manager.
        plugincommon::SetRevealHook([this](const std::string& path) { revealed_.push_back(path); });
        ASSERT_TRUE(snapshot_.CreateTip(skin_, nullptr));
        ASSERT_TRUE(record_.CreateTip(skin_, nullptr));
    }
    void TearDown() override {
        snapshot_.DestroyWindow();
        record_.DestroyWindow();
        // The hook holds this fixture's address, so it must be gone before the fixture is; a later
        // reveal would write into a destroyed vector.
        plugincommon::SetRevealHook(nullptr);
        KitTest::TearDown();
    }
    static QImage Grab(CWnd& tip) { return tip.GetQWidget()->grab().toImage(); }
    static QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
    // The child's rectangle goes from screen to tip coordinates, so the tests can compare it with
    // fixed numbers wherever the tip stands.
    static CRect InTip(CWnd& tip, CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        tip.ScreenToClient(&r);
        return r;
    }
    void Click(CWnd& wnd) {
        Mouse(wnd, QEvent::MouseButtonPress, 3, 3, Qt::LeftButton);
        Mouse(wnd, QEvent::MouseButtonRelease, 3, 3, Qt::LeftButton);
    }
    // The tip's top left corner in screen coordinates, the base for the cursor positions set in
    // the mouse test.
    CPoint Where(CWnd& tip) {
        CRect r;
        tip.GetWindowRect(&r);
        return r.TopLeft();
    }

    kvtest::TempFolder folder_;
    std::vector<std::string> revealed_;
    CDlgSnapShotInfoTip snapshot_;
    CDlgRecordInfoTip record_;
};

TEST_F(FileInfoTipsTest, TheSnapshotIsDrawnUprightWhateverItsStoredOrder) {
    struct Case {
        const char* format;
        bool topDown;
    };
    // The formats cover 24, 32 and 16 bits per pixel, the last in both its colour layouts, and a
    // palette. The two stored orders are tried on one direct and one palette format.
    for (const Case& c : {Case{"bgr24", false}, Case{"bgr24", true}, Case{"bgra", false},
                          Case{"rgb565le", false}, Case{"rgb555le", false}, Case{"pal8", false},
                          Case{"pal8", true}}) {
        const std::string what = std::string(c.format) + (c.topDown ? " top-down" : "");
        // The flag becomes 0 or 1 in the name, as in bgr240.bmp and bgr241.bmp, so each case has a
        // file of its own.
        const std::string path = folder_.File(std::string(c.format) + std::to_string(c.topDown) + ".bmp");
        ASSERT_TRUE(MakeBmp(path, c.format, c.topDown)) << what;
        snapshot_.ShowTip(path, true);
        const QImage shot = Grab(snapshot_);
        const CRect area = snapshot_.PictureArea();
        EXPECT_EQ(area, CRect(14, 14, 246, 146));
        const int x = static_cast<int>(area.CenterPoint().x);
        // The area runs from y 14 to 146 with its middle at 80. The samples at 24 and 136 lie well
        // inside the upper and lower halves, so a picture drawn upside down would swap the two
        // colours.
        EXPECT_TRUE(Near(shot.pixel(x, static_cast<int>(area.top + 10)), qRgb(255, 0, 0))) << what;
        EXPECT_TRUE(Near(shot.pixel(x, static_cast<int>(area.bottom - 10)), qRgb(0, 0, 255)))
            << what;
        EXPECT_EQ(snapshot_.GetPicWidth(), 64) << what;
        // The height keeps the sign it has in the file, so a top-down picture reports -64.
        EXPECT_EQ(snapshot_.GetPicHeight(), c.topDown ? -64 : 64) << what;
    }
}

TEST_F(FileInfoTipsTest, AFileThatIsNoWholeBitmapLeavesOnlyTheBackground) {
    const std::string good = folder_.File("good.bmp");
    ASSERT_TRUE(MakeBmp(good, "bgr24", false));
    const std::string bytes = ReadAll(good);
    // Overwrites four bytes of a copy with a little-endian number, the order a bitmap's header
    // uses: 65 at 22 writes 65, 0, 0, 0. The good bytes stay as they are for the next case.
    const auto forged = [&bytes](size_t at, uint32_t value) {
        std::string b = bytes;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(value >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The forged fields are the pixel offset at 10, the information header's size at 14, the width
    // at 18 and the height at 22. The good file has 54 bytes of headers and 64 rows of 192 bytes,
    // 12342 in all, so a pixel offset of 20 points into the headers and a 65th row would need 192
    // bytes more than there are. The PNG signature replaces the first 8 bytes, which leaves the
    // length unchanged.
    const std::vector<Case> cases = {
        {"one byte short", bytes.substr(0, bytes.size() - 1)},
        {"headers only", bytes.substr(0, 54)},
        {"pixels beyond the end", forged(10, 0x7FFFFFF0u)},
        {"pixels inside the headers", forged(10, 20)},
        {"taller than its bytes", forged(22, 65)},
        {"a huge forged size", forged(18, 0x40000000u)},
        {"an information header longer than the file", forged(14, 0xFFFFFF00u)},
        {"not a bitmap", "\x89PNG\r\n\x1a\n" + bytes.substr(8)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        const std::string path = folder_.File("bad.bmp");
        WriteAll(path, c.bytes);
        snapshot_.ShowTip(path, true);
        const QImage shot = Grab(snapshot_);
        const QRgb background = Rgb(snapshot_.GetBackgroundColour());
        const CRect area = snapshot_.PictureArea();
        // Both opposite corners and the centre are sampled, so a partly drawn picture would show
        // as well. Right and bottom are exclusive, hence the 1 taken off.
        for (const CPoint& p : {area.TopLeft(), area.CenterPoint(), CPoint(area.right - 1, area.bottom - 1)})
            EXPECT_EQ(shot.pixel(static_cast<int>(p.x), static_cast<int>(p.y)), background) << c.what;
        EXPECT_TRUE(snapshot_.IsWindowVisible()) << c.what;
    }
    // A file that is not there either.
    snapshot_.ShowTip(folder_.File("missing.bmp"), true);
    // (130, 80) is the centre of the picture area, 14 to 246 across and 14 to 146 down.
    EXPECT_EQ(Grab(snapshot_).pixel(130, 80), Rgb(snapshot_.GetBackgroundColour()));
}

// Each byte one pixel wide: the head and the tail around "..." fill the width, a GBK
// character is never split, and the end takes the spare place.
TEST(ElideMiddleTest, TheMiddleGivesWayAndCharactersStayWhole) {
    // Stands in for a font's measure, so the widths below can be counted as bytes.
    const auto bytes = [](const std::string& text) { return static_cast<long>(text.size()); };
    // Width 9 leaves 6 beside the dots: "/a/" and "bmp". Width 8 leaves 5, an odd number, so the
    // end gets 3 and the start 2. In the path with two-byte characters, width 7 leaves 4: the
    // start can take only "/", as half a character may not stand, and the end uses the spare byte
    // for "bmp". Width 2 is less than the dots need, yet they are still shown whole.
    const struct {
        std::string text;
        long width;
        std::string shown;
    } cases[] = {
        {"/a/b/c.bmp", 10, "/a/b/c.bmp"},
        {"/a/b/c.bmp", 9, "/a/...bmp"},
        {"/abcdef/x.bmp", 8, "/a...bmp"},
        {"/路径/图.bmp", 9, "/路...bmp"},
        {"/路径/图.bmp", 7, "/...bmp"},
        {"/a/b.bmp", 2, "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plugincommon::ElideMiddle(c.text, c.width, bytes), c.shown) << c.width;
}

TEST_F(FileInfoTipsTest, ALongPathLosesItsMiddleSoThatTheFileNameStaysInSight) {
    const std::string shortPath = "/home/op/抓图/a.bmp";
    const std::string longPath =
        "/home/operator/图片/tavrin/抓图/二零二六年/十二月/周界球机_20261219132855123.bmp";
    snapshot_.ShowTip(shortPath, true);
    EXPECT_EQ(snapshot_.GetLinkText(), shortPath);
    // One set of checks serves both tips through their common base; ShowTip itself is called on
    // the concrete tip.
    for (CDlgFileInfoTip* tip : {static_cast<CDlgFileInfoTip*>(&snapshot_),
                                 static_cast<CDlgFileInfoTip*>(&record_)}) {
        if (tip == &snapshot_)
            snapshot_.ShowTip(longPath, true);
        else
            record_.ShowTip(longPath, true);
        const std::string shown = tip->GetLinkText();
        // The path has no "..." of its own, so the first one found marks the cut.
        const size_t dots = shown.find("...");
        ASSERT_NE(dots, std::string::npos) << shown;
        EXPECT_EQ(longPath.compare(0, dots, shown, 0, dots), 0) << "the path's own start";
        const std::string tail = shown.substr(dots + 3);
        ASSERT_GE(tail.size(), 4u);
        EXPECT_EQ(longPath.compare(longPath.size() - tail.size(), tail.size(), tail), 0)
            << "its own end";
        // The tail has to reach back beyond the extension, far enough to keep the digits that tell
        // one file from another.
        EXPECT_NE(tail.find("132855123.bmp"), std::string::npos) << "the file's name";
        CRect link;
        tip->Link().GetClientRect(&link);
        // Measured in the link's own font, with two pixels of tolerance.
        EXPECT_LE(QFontMetrics(tip->Link().GetQWidget()->font()).horizontalAdvance(kvui::ToQString(shown)),
                  link.Width() + 2);
        EXPECT_EQ(tip->GetFilePath(), longPath) << "the link opens the whole path";
    }
}

TEST_F(FileInfoTipsTest, TheLinkStandsUnderThePictureOrInTheMiddle) {
    snapshot_.ShowTip(folder_.File("a.bmp"), true);
    // The picture area ends at y 146, so the link starts five pixels below it.
    EXPECT_EQ(InTip(snapshot_, snapshot_.Link()), CRect(10, 151, 250, 171));
    snapshot_.ShowTip(folder_.File("a.bmp"), false);
    // With false as the second argument the link leaves its place under the picture for a higher
    // and wider one.
    EXPECT_EQ(InTip(snapshot_, snapshot_.Link()), CRect(5, 73, 255, 98));
    record_.ShowTip(folder_.File("a.mp4"), true);
    // This link runs from y 58 to 118, so its middle is 88, half of the client height of 176
    // checked below.
    EXPECT_EQ(InTip(record_, record_.Link()), CRect(10, 58, 250, 118));
    CRect client;
    snapshot_.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(260, 176));
}

TEST_F(FileInfoTipsTest, AClickOnTheLinkRevealsTheFileOncePerShowing) {
    for (CDlgFileInfoTip* tip : {static_cast<CDlgFileInfoTip*>(&snapshot_),
                                 static_cast<CDlgFileInfoTip*>(&record_)}) {
        revealed_.clear();
        const std::string path = folder_.File("东门_20240305080910.mp4");
        if (tip == &snapshot_) snapshot_.ShowTip(path, true); else record_.ShowTip(path, true);
        Click(tip->Link());
        // The first click uses up the showing's permission to open, so this one must add nothing
        // to revealed_.
        Click(tip->Link());
        ASSERT_EQ(revealed_.size(), 1u);
        EXPECT_EQ(revealed_[0], path);
        EXPECT_FALSE(tip->CanOpen());
        // A new showing may open it again; one that may not open never does.
        if (tip == &snapshot_) snapshot_.ShowTip(path, true); else record_.ShowTip(path, true);
        Click(tip->Link());
        EXPECT_EQ(revealed_.size(), 2u);
        // Shown with false, the tip refuses from the first click, and the count stays at 2.
        if (tip == &snapshot_) snapshot_.ShowTip(path, false); else record_.ShowTip(path, false);
        Click(tip->Link());
        EXPECT_EQ(revealed_.size(), 2u);
    }
}

TEST_F(FileInfoTipsTest, ASecondSnapshotShowsTheTipAgainForFiveSeconds) {
    snapshot_.ShowTip(folder_.File("1.bmp"), true);
    Advance(3000);
    snapshot_.ShowTip(folder_.File("2.bmp"), true);
    EXPECT_EQ(snapshot_.GetFilePath(), folder_.File("2.bmp"));
    // The wait starts at the second showing. Had the first showing's timer still counted, the tip
    // would have closed during this step, 3000 ms having passed already; one millisecond short of
    // the full time it must still be visible.
    Advance(CDlgInfoTip::kAutoCloseMs - 1);
    EXPECT_TRUE(snapshot_.IsWindowVisible());
    Advance(1);
    EXPECT_FALSE(snapshot_.IsWindowVisible());
    EXPECT_FALSE(snapshot_.IsShown());
}

TEST_F(FileInfoTipsTest, ASecondRecordingKeepsThePlaceAndTheFirstTimer) {
    record_.ShowTip(folder_.File("1.mp4"), true);
    const CPoint at = Where(record_);
    Advance(3000);
    // The taskbar's rectangle is set anew between the showings; the second one must keep the first
    // one's place all the same.
    taskbar_ = RECT{0, 1000, 1920, 1080};
    record_.ShowTip(folder_.File("2.mp4"), true);
    EXPECT_EQ(record_.GetLinkText(), folder_.File("2.mp4"));
    EXPECT_EQ(Where(record_), at);
    // 3000 and 2000 make the five seconds since the first showing: unlike the snapshot tip, this
    // one does not start its time again.
    Advance(2000);
    EXPECT_FALSE(record_.IsWindowVisible());
}

TEST_F(FileInfoTipsTest, TheMouseOverATipHoldsItOpen) {
    record_.ShowTip(folder_.File("1.mp4"), true);
    const CPoint at = Where(record_);
    // Both cursor positions are screen coordinates, taken from the tip's own corner: 30 pixels in
    // is over the tip, one pixel to the left of it is not.
    cursor_ = POINT{at.x + 30, at.y + 30};
    // Three full closing times pass, so the tip has to hold out at more than one expiry.
    Advance(3 * CDlgInfoTip::kAutoCloseMs);
    EXPECT_TRUE(record_.IsWindowVisible());
    cursor_ = POINT{at.x - 1, at.y};
    // Once the cursor is off the tip, one more closing time must be enough to close it.
    Advance(CDlgInfoTip::kAutoCloseMs);
    EXPECT_FALSE(record_.IsWindowVisible());
}

TEST_F(FileInfoTipsTest, ADoubleClickOnThePictureClosesTheSnapshotTip) {
    snapshot_.ShowTip(folder_.File("a.bmp"), true);
    // The strip along the bottom is not the picture.
    Mouse(snapshot_, QEvent::MouseButtonDblClick, 130, 150, Qt::LeftButton);
    // y 150 lies between the picture, which ends at 146, and the link, which starts at 151. The
    // double click there must neither close the tip nor use up its link.
    EXPECT_TRUE(snapshot_.IsWindowVisible());
    EXPECT_TRUE(snapshot_.CanOpen());
    Mouse(snapshot_, QEvent::MouseButtonDblClick, 130, 80, Qt::LeftButton);
    EXPECT_FALSE(snapshot_.IsWindowVisible());
    EXPECT_FALSE(snapshot_.IsShown());
    // Closing also withdraws the permission to open that ShowTip gave.
    EXPECT_FALSE(snapshot_.CanOpen());
}

TEST_F(FileInfoTipsTest, TheProcessHasOneTipOfEachKindUntilItIsDestroyed) {
    CDlgSnapShotInfoTip* first = CDlgSnapShotInfoTip::GetInstance(skin_);
    ASSERT_NE(first, nullptr);
    // The tip exists already, so the module passed here makes no difference, not even 0.
    EXPECT_EQ(CDlgSnapShotInfoTip::GetInstance(0), first);
    EXPECT_NE(first->GetSafeHwnd(), 0);
    EXPECT_FALSE(first->IsWindowVisible());
    EXPECT_EQ(first->GetParent(), nullptr);
    CDlgRecordInfoTip* record = CDlgRecordInfoTip::GetInstance(skin_);
    // The two tips are of different types; as CWnd pointers they can be compared.
    EXPECT_NE(static_cast<CWnd*>(record), static_cast<CWnd*>(first));
    CDlgSnapShotInfoTip::DestroyInstance();
    CDlgRecordInfoTip::DestroyInstance();
    CDlgSnapShotInfoTip::DestroyInstance();  // nothing left to end
    CDlgSnapShotInfoTip* second = CDlgSnapShotInfoTip::GetInstance(skin_);
    // The new tip is judged by its window and not by its address, since the allocator may hand out
    // the first one's memory again.
    EXPECT_NE(second->GetSafeHwnd(), 0);
    // Ended here because the tip belongs to the process and the fixture's TearDown does not touch
    // it.
    CDlgSnapShotInfoTip::DestroyInstance();
}

TEST_F(FileInfoTipsTest, AnOwnersTipIsItsChildWindow) {
    uitest::RecordingWnd owner;
    ASSERT_TRUE(owner.CreatePopup(CRect(0, 0, 400, 300)));
    CDlgRecordInfoTip tip;
    ASSERT_TRUE(tip.CreateTip(skin_, &owner));
    EXPECT_EQ(tip.GetParent(), &owner);
    EXPECT_FALSE(tip.IsWindowVisible());
    // The child window goes before its owner.
    tip.DestroyWindow();
    owner.DestroyWindow();
}

TEST_F(FileInfoTipsTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        // Switching the skin restarts only the base fixture, with skinName_ set in between. The
        // reveal hook stays in place throughout, but the tips' windows have to be made again with
        // the new skin_.
        snapshot_.DestroyWindow();
        record_.DestroyWindow();
        KitTest::TearDown();
        skinName_ = skin;
        KitTest::SetUp();
        ASSERT_TRUE(snapshot_.CreateTip(skin_, nullptr));
        ASSERT_TRUE(record_.CreateTip(skin_, nullptr));
        const std::string picture = folder_.File("东门入口_20240305080910007.bmp");
        std::string onDisk;
        // ShowTip is given the name in the code page that window code uses, while ffmpeg needs the
        // name as the file system has it, hence the conversion.
        ASSERT_TRUE(kvwin::AnsiFileSystemPath(picture.c_str(), onDisk));
        const kvtest::ProgramResult made = kvtest::RunProgram(
            {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=352x288",
             "-frames:v", "1", onDisk});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        snapshot_.ShowTip(picture, true);
        // No recording is written for this path: the picture needs only its text in the link.
        record_.ShowTip("/home/operator/录像/东门入口_20240305080910.mp4", true);
        const QString lower = QString(skin).toLower();
        EXPECT_TRUE(kittest::Shot(snapshot_).save(
            QString("%1/lumet_snapshottip_%2.png").arg(kittest::ScreenshotDir(), lower)));
        EXPECT_TRUE(kittest::Shot(record_).save(
            QString("%1/lumet_recordtip_%2.png").arg(kittest::ScreenshotDir(), lower)));
    }
}

}  // namespace file_info_tips_test
