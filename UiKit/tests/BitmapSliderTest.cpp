// The bitmap slider's geometry, drag, keys and messages, the progress bar's fraction, and the
// volume popup over a fake mixer.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "Testing/Support/Input.h"
#include "UiKit/BitmapSlider.h"
#include "UiKit/BmpProgCtrl.h"
#include "UiKit/BmpSliderCtrl.h"
#include "UiKit/DlgVolumeCtrl.h"
#include "UiKit/tests/KitTestSupport.h"

namespace kv_bitmapslidertest {

using uitest::RecordingWnd;

// A resource package of its own with slider bitmaps of the sizes a case needs.
class SliderPackage {
public:
    // The bitmaps are written before the module is loaded from the same directory. The three ids
    // get distinct colours, so a grabbed pixel tells which bitmap was painted there.
    SliderPackage(QSize channel, QSize thumb) {
        QDir(dir_.path()).mkpath("bitmap");
        Save(channel, 284, QColor(255, 0, 255));
        Save(thumb, 285, QColor(20, 20, 20));
        Save(thumb, 283, QColor(90, 90, 90));
        module_ = LoadResourceModule(dir_.path().toStdString());
    }
    // The destructor body runs before the members are destroyed, so the module is released while
    // its directory still exists.
    ~SliderPackage() { FreeResourceModule(module_); }
    HMODULE Module() const { return module_; }

private:
    // The file name is the resource id: id 284 becomes bitmap/284.bmp under the package's
    // directory.
    void Save(QSize size, int id, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        image.save(QString("%1/bitmap/%2.bmp").arg(dir_.path()).arg(id), "BMP");
    }
    QTemporaryDir dir_;
    HMODULE module_ = 0;
};

// Gives the slider tests a shown popup as parent, which records the messages it receives, and
// helpers to build a slider and read that record.
class BitmapSliderTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(parent_.CreatePopup(CRect(100, 100, 400, 300)));
        parent_.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        parent_.DestroyWindow();
        KitTest::TearDown();
    }
    // The module has to be set before the bitmaps are loaded from it. The control starts at 10 by
    // 10 pixels and takes its real size from the channel. Its id, 77, is the value the tests
    // expect back in wParam.
    void Make(CBitmapSlider& slider, const SliderPackage& package, bool vertical) {
        slider.SetResourceModule(package.Module());
        ASSERT_TRUE(slider.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 10, 20, 20),
                                  &parent_, 77));
        ASSERT_TRUE(slider.LoadChannelBitmap());
        ASSERT_TRUE(slider.LoadThumbBitmaps());
        slider.SetVertical(vertical);
    }
    // The slider's reports wait in the event queue, so the queue is run first; reading the record
    // straight away could miss them.
    std::vector<uitest::Received> Posted(UINT message) {
        QCoreApplication::processEvents();
        return parent_.Of(message);
    }
    RecordingWnd parent_;
};

TEST_F(BitmapSliderTest, VerticalSliderPutsTheMaximumAtTheTop) {
    SliderPackage package(QSize(15, 88), QSize(15, 10));
    CBitmapSlider slider;
    Make(slider, package, true);
    CRect client;
    slider.GetClientRect(&client);
    EXPECT_EQ(client.Height(), 88);  // the control takes the channel's size
    // The thumb's centre travels 88 - 10 = 78 pixels, from 5 (half a thumb below the top) to 83.
    // Position 100 is at the upper end and position 0 at the lower.
    EXPECT_EQ(slider.Pos2Pixel(100), 5);
    EXPECT_EQ(slider.Pos2Pixel(0), 83);
    // The thumb is painted where the geometry says.
    slider.SetPos(100);
    QImage shot = uitest::Grab(slider);
    // With its centre at 5 the 10-pixel thumb covers rows 0 to 9, so row 10 already belongs to the
    // channel.
    EXPECT_EQ(uitest::PixelAt(shot, 7, 0), RGB(20, 20, 20));
    EXPECT_EQ(uitest::PixelAt(shot, 7, 9), RGB(20, 20, 20));
    EXPECT_NE(uitest::PixelAt(shot, 7, 10), RGB(20, 20, 20));
}

TEST_F(BitmapSliderTest, KeysMoveThroughSetPosAndReportTheClampedPosition) {
    SliderPackage package(QSize(15, 88), QSize(15, 10));
    CBitmapSlider slider;
    Make(slider, package, true);
    struct Case {
        int from;
        UINT key;
        int to;
    };
    // The page keys move by 20 and the arrows by 1, both clamped to 0..100: 90 + 20 ends at 100
    // and 10 - 20 at 0. Down and Right raise the position even though a vertical slider has its
    // maximum at the top. Right at 100 changes nothing, yet it still has to be reported once.
    const Case cases[] = {
        {90, VK_NEXT, 100}, {10, VK_PRIOR, 0}, {50, VK_PRIOR, 30},
        {40, VK_END, 100},  {40, VK_HOME, 0},  {40, VK_UP, 39},
        {40, VK_LEFT, 39},  {40, VK_DOWN, 41}, {100, VK_RIGHT, 100},
    };
    for (const Case& c : cases) {
        slider.SetPos(c.from);
        // Drops what earlier steps left in the record, so the count below belongs to this key
        // alone.
        parent_.received.clear();
        slider.SendMessage(WM_KEYDOWN, c.key, 1);
        EXPECT_EQ(slider.GetPos(), c.to) << c.from << " key " << c.key;
        const auto moved = Posted(CBitmapSlider::kMovedMessage);
        ASSERT_EQ(moved.size(), 1u) << c.key;
        EXPECT_EQ(moved[0].wParam, 77u);
        EXPECT_EQ(moved[0].lParam, c.to);
    }
    parent_.received.clear();
    // A key with no slider meaning must not produce a report, unlike an arrow pressed at the end
    // of the range.
    slider.SendMessage(WM_KEYDOWN, 'A', 1);
    EXPECT_TRUE(Posted(CBitmapSlider::kMovedMessage).empty());
}

TEST_F(BitmapSliderTest, HorizontalDragMovesTheCentreAndReportsOnRelease) {
    SliderPackage package(QSize(100, 15), QSize(10, 15));
    CBitmapSlider slider;
    Make(slider, package, false);
    slider.SetPos(50);
    // The travel is 100 - 10 = 90 pixels with centres from 5 to 95, so position 50 is at 5 + 45 =
    // 50.
    EXPECT_EQ(slider.Pos2Pixel(50), 50);
    // Grabbed 3 pixels right of the centre: the offset is kept while dragging.
    Mouse(slider, QEvent::MouseButtonPress, 53, 7, Qt::LeftButton);
    EXPECT_TRUE(slider.IsDragging());
    // The press lands on the thumb, so neither the position nor the parent's record may change
    // until the pointer moves.
    EXPECT_EQ(slider.GetPos(), 50);
    EXPECT_TRUE(Posted(CBitmapSlider::kMovingMessage).empty());
    Mouse(slider, QEvent::MouseMove, 98, 7);
    // The pointer at 98 less the kept offset of 3 gives the centre.
    EXPECT_EQ(slider.GetPos(), 100);  // centre 95, the end of the travel
    auto moving = Posted(CBitmapSlider::kMovingMessage);
    ASSERT_EQ(moving.size(), 1u);
    EXPECT_EQ(moving[0].lParam, 100);
    // The moved message marks the end of the drag, so it must be absent while the button is still
    // down.
    EXPECT_TRUE(Posted(CBitmapSlider::kMovedMessage).empty());
    Mouse(slider, QEvent::MouseButtonRelease, 98, 7, Qt::LeftButton);
    EXPECT_FALSE(slider.IsDragging());
    auto moved = Posted(CBitmapSlider::kMovedMessage);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].lParam, 100);
}

TEST_F(BitmapSliderTest, GrabKeepsItsOffsetAndAClickAwayJumpsTheThumb) {
    // One pixel of travel per unit: 78 pixels for 0..78.
    SliderPackage package(QSize(15, 88), QSize(15, 10));
    CBitmapSlider slider;
    Make(slider, package, true);
    slider.SetRange(0, 78);
    slider.SetPos(39);
    // Position 39 lies 39 pixels above the lower end, so the centre is 83 - 39 = 44.
    const int centre = slider.Pos2Pixel(39);
    Mouse(slider, QEvent::MouseButtonPress, 7, centre + 3, Qt::LeftButton);
    // The pointer goes from 47 to 37. With the offset of 3 kept, the centre goes from 44 to 34,
    // which is position 83 - 34 = 49. Without the offset the thumb would jump by 3 pixels.
    Mouse(slider, QEvent::MouseMove, 7, centre + 3 - 10);
    EXPECT_EQ(slider.Pos2Pixel(slider.GetPos()), centre - 10);
    EXPECT_EQ(slider.GetPos(), 49);
    Mouse(slider, QEvent::MouseButtonRelease, 7, centre - 7, Qt::LeftButton);
    // Well away from the thumb: its centre comes under the pointer.
    Mouse(slider, QEvent::MouseButtonPress, 7, 80, Qt::LeftButton);
    EXPECT_EQ(slider.Pos2Pixel(slider.GetPos()), 80);
    Mouse(slider, QEvent::MouseButtonRelease, 7, 80, Qt::LeftButton);
}

TEST_F(BitmapSliderTest, DisabledSliderIgnoresMouseAndKeys) {
    SliderPackage package(QSize(15, 88), QSize(15, 10));
    CBitmapSlider slider;
    Make(slider, package, true);
    slider.SetPos(40);
    slider.Enable(false);
    // At position 40 the thumb's centre is near 52, so on an enabled slider this press would move
    // it. That makes the unchanged position below a real check.
    Mouse(slider, QEvent::MouseButtonPress, 7, 80, Qt::LeftButton);
    EXPECT_FALSE(slider.IsDragging());
    Mouse(slider, QEvent::MouseButtonRelease, 7, 80, Qt::LeftButton);
    slider.SendMessage(WM_KEYDOWN, VK_END, 1);
    EXPECT_EQ(slider.GetPos(), 40);
    EXPECT_TRUE(Posted(CBitmapSlider::kMovedMessage).empty());
    EXPECT_TRUE(Posted(CBitmapSlider::kMovingMessage).empty());
}

TEST_F(BitmapSliderTest, MissingBitmapsLeaveTheControlItsSize) {
    CBitmapSlider slider;
    // With a null module neither load can find a bitmap. Both must return false and leave the 30
    // by 40 size from Create in place.
    slider.SetResourceModule(0);
    ASSERT_TRUE(slider.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 40), &parent_, 5));
    EXPECT_FALSE(slider.LoadChannelBitmap());
    EXPECT_FALSE(slider.LoadThumbBitmaps());
    CRect client;
    slider.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 30);
    uitest::Grab(slider);  // paints nothing, fails nothing
}

// The progress bar: (position - minimum) / (maximum - minimum) within [0, 1].
TEST(BmpProgCtrl, FractionIsMeasuredFromTheMinimumAndClamped) {
    struct Case {
        int min, max, pos;
        double fraction;
    };
    // The second case shows that the minimum is subtracted: (100 - 50) / (150 - 50) = 0.5.
    // Positions outside the range clamp to 0 or 1. An empty range and a reversed one both give 0
    // instead of a division by zero or a negative span.
    const Case cases[] = {
        {0, 100, 50, 0.5}, {50, 150, 100, 0.5}, {0, 100, 150, 1.0},
        {0, 100, -5, 0.0}, {10, 10, 10, 0.0},   {20, 10, 15, 0.0},
    };
    for (const Case& c : cases) {
        // The bar has no window here: range, position and fraction must work before Create.
        CBmpProgCtrl bar;
        bar.SetRange(c.min, c.max);
        bar.SetPos(c.pos);
        EXPECT_DOUBLE_EQ(bar.Fraction(), c.fraction) << c.min << ".." << c.max << " at " << c.pos;
    }
}

class ProgressPaintTest : public BitmapSliderTest {};

TEST_F(ProgressPaintTest, ForegroundCoversThePartDoneAndAnEmptyRangeOnlyTheBackground) {
    SliderPackage package(QSize(40, 10), QSize(40, 10));  // 284 grey-pink, 285 dark
    CBmpProgCtrl bar;
    // The bar is 100 pixels wide but the bitmaps are 40, so the pixels checked beyond column 39
    // also show that a bitmap covers more than its own width.
    ASSERT_TRUE(bar.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &parent_, 6));
    ASSERT_TRUE(bar.LoadBackground(package.Module(), 284));
    ASSERT_TRUE(bar.LoadForeground(package.Module(), 285));
    bar.SetRange(100, 200);
    bar.SetPos(150);
    QImage shot = uitest::Grab(bar);
    // Position 150 in 100..200 is half of the range, so columns 0 to 49 show the foreground and
    // column 50 is the first with the background.
    EXPECT_EQ(uitest::PixelAt(shot, 49, 5), RGB(20, 20, 20));
    EXPECT_EQ(uitest::PixelAt(shot, 50, 5), RGB(255, 0, 255));
    // An empty range has a fraction of 0, so even column 0 must show the background.
    bar.SetRange(100, 100);
    shot = uitest::Grab(bar);
    EXPECT_EQ(uitest::PixelAt(shot, 0, 5), RGB(255, 0, 255));
    bar.SetStep(30);
    bar.SetRange(0, 100);
    bar.SetPos(80);
    // 80 + 30 passes the maximum of 100: the step stops there and returns false.
    EXPECT_TRUE(bar.StepIt() == false);
    EXPECT_EQ(bar.GetPos(), 100);
}

// A mixer of one device whose speakers volume runs over a range of the test's choosing.
class FakeMixer : public IVolumeMixer {
public:
    int GetDeviceCount() override { return devices; }
    bool Open(int device) override {
        // Device 0 is the one device that opens; a failed attempt also leaves the flag false.
        opened = device == 0;
        return opened;
    }
    void Close() override { opened = false; }
    bool FindSpeakersVolume(VolumeControl* control) override {
        if (!hasSpeakers) return false;
        control->lineName = "Speakers";
        control->controlName = "Master Volume";
        control->minimum = minimum;
        control->maximum = maximum;
        control->controlId = 7;
        return true;
    }
    bool GetValue(unsigned long id, unsigned long* out) override {
        // Refusing other ids proves that the caller passes on the id it got from
        // FindSpeakersVolume.
        if (id != 7) return false;
        *out = value;
        return true;
    }
    bool SetValue(unsigned long id, unsigned long v) override {
        if (id != 7) return false;
        value = v;
        // Logs writes made through the interface. A test that assigns value directly leaves no
        // entry, so the two can be told apart.
        writes.push_back(v);
        return true;
    }

    int devices = 1;
    bool hasSpeakers = true;
    bool opened = false;
    unsigned long minimum = 0;
    unsigned long maximum = 65535;
    // Just over half of 65535, which a 0..100 slider shows as 50.
    unsigned long value = 32768;
    std::vector<unsigned long> writes;
};

class VolumePopupTest : public BitmapSliderTest {
protected:
    void SetUp() override {
        BitmapSliderTest::SetUp();
        // The mixer must be in place before a test creates its popup, since the popup opens the
        // device while it is being created.
        SetVolumeMixer(&mixer_);
    }
    void TearDown() override {
        // The process-wide pointer refers to a member of this fixture, so the default mixer is put
        // back before the fixture is destroyed.
        SetVolumeMixer(nullptr);
        BitmapSliderTest::TearDown();
    }
    FakeMixer mixer_;
};

TEST_F(VolumePopupTest, ShowsTheMixerVolumeAndWritesItWhenTheThumbIsLetGo) {
    CDlgVolumeCtrl popup(&parent_);
    ASSERT_TRUE(popup.CreatePopup(&parent_));
    EXPECT_TRUE(mixer_.opened);
    // Creation opens the mixer but leaves the slider at 0; the volume shows once the sound is
    // switched on.
    EXPECT_EQ(popup.Slider().GetPos(), 0);
    popup.SetSoundOn(true);
    EXPECT_EQ(popup.Slider().GetPos(), 50);
    // Dragging changes nothing until the button is released.
    CBitmapSlider& slider = popup.Slider();
    const int centre = slider.Pos2Pixel(50);
    Mouse(slider, QEvent::MouseButtonPress, 7, centre, Qt::LeftButton);
    Mouse(slider, QEvent::MouseMove, 7, slider.Pos2Pixel(25));
    // Runs the queue so that a pending report from the drag would reach the popup before the empty
    // write list is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(slider.GetPos(), 25);
    EXPECT_TRUE(mixer_.writes.empty());
    Mouse(slider, QEvent::MouseButtonRelease, 7, slider.Pos2Pixel(25), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(mixer_.writes.size(), 1u);
    // A quarter of 65535 is 16383.75, and the fraction is dropped.
    EXPECT_EQ(mixer_.writes[0], 16383u);
    popup.DestroyWindow();
    // Destroying the popup's window must close the device it opened.
    EXPECT_FALSE(mixer_.opened);
}

TEST_F(VolumePopupTest, RangeNotStartingAtZeroIsMeasuredFromItsMinimum) {
    // The range spans 2000 and the value lies 1000 above the minimum, so the slider shows 50.
    // Ignoring the minimum would give 2000 / 3000, about 67.
    mixer_.minimum = 1000;
    mixer_.maximum = 3000;
    mixer_.value = 2000;
    CDlgVolumeCtrl popup(&parent_);
    ASSERT_TRUE(popup.CreatePopup(&parent_));
    popup.SetSoundOn(true);
    EXPECT_EQ(popup.Slider().GetPos(), 50);
    popup.Slider().SendMessage(WM_KEYDOWN, VK_END, 1);
    QCoreApplication::processEvents();
    ASSERT_EQ(mixer_.writes.size(), 1u);
    // Position 100 maps to 1000 + 2000 = 3000, so the minimum is added back on writing. A key
    // writes at once, with no button release to wait for.
    EXPECT_EQ(mixer_.writes[0], 3000u);
    popup.DestroyWindow();
}

TEST_F(VolumePopupTest, SoundOffDisablesTheSliderAndSwapsTheButtons) {
    CDlgVolumeCtrl popup(&parent_);
    ASSERT_TRUE(popup.CreatePopup(&parent_));
    // The sound has not been switched on yet, so the popup first shows its sound-off button.
    popup.ShowPopup(true);
    EXPECT_TRUE(popup.IsPopupShown());
    EXPECT_TRUE(popup.SoundOffButton().IsWindowVisible());
    EXPECT_FALSE(popup.SoundOnButton().IsWindowVisible());
    popup.SetSoundOn(true);
    EXPECT_TRUE(popup.SoundOnButton().IsWindowVisible());
    CBitmapSlider& slider = popup.Slider();
    // Starts a drag and leaves the button down, so that switching the sound off has a drag to
    // cancel.
    Mouse(slider, QEvent::MouseButtonPress, 7, 80, Qt::LeftButton);
    ASSERT_TRUE(slider.IsDragging());
    // Changed behind the popup's back: the slider can reach 100 only by reading the mixer again.
    mixer_.value = 65535;
    popup.SetSoundOn(false);
    EXPECT_FALSE(slider.IsDragging());
    EXPECT_FALSE(slider.IsEnabled());
    EXPECT_TRUE(popup.SoundOffButton().IsWindowVisible());
    EXPECT_EQ(slider.GetPos(), 100);  // switching reads the volume again
    // Home would move an enabled slider to 0, so staying at 100 shows that the key is ignored.
    slider.SendMessage(WM_KEYDOWN, VK_HOME, 1);
    EXPECT_EQ(slider.GetPos(), 100);
    // Either button asks the owner to switch.
    parent_.received.clear();
    // Imitates the click notification a button sends to its parent. The popup must turn it into
    // one message to its own owner.
    popup.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgVolumeCtrl::kSoundOffButtonId, BN_CLICKED),
                      static_cast<LPARAM>(popup.SoundOffButton().GetSafeHwnd()));
    ASSERT_EQ(parent_.Of(CDlgVolumeCtrl::kSoundButtonMessage).size(), 1u);
    popup.DestroyWindow();
}

TEST_F(VolumePopupTest, HidesOnDeactivationOnlyWithTheCursorOutside) {
    CDlgVolumeCtrl popup(&parent_);
    ASSERT_TRUE(popup.CreatePopup(&parent_));
    // The popup covers 500..527 by 500..617 on the screen, so (510, 510) is inside it and (10, 10)
    // is outside.
    popup.MoveWindow(500, 500, 27, 117);
    popup.ShowPopup(true);
    QEvent deactivate(QEvent::WindowDeactivate);
    cursor_ = POINT{510, 510};
    // The event is sent straight to the widget, so its handler has finished before the next check
    // and no real focus change is needed.
    QCoreApplication::sendEvent(popup.GetQWidget(), &deactivate);
    EXPECT_TRUE(popup.IsPopupShown());
    cursor_ = POINT{10, 10};
    QCoreApplication::sendEvent(popup.GetQWidget(), &deactivate);
    EXPECT_FALSE(popup.IsPopupShown());
    EXPECT_FALSE(popup.IsWindowVisible());
    popup.DestroyWindow();
}

TEST_F(VolumePopupTest, WithoutAMixerDeviceTheSliderStillMovesAndWritesNothing) {
    mixer_.devices = 0;
    CDlgVolumeCtrl popup(&parent_);
    ASSERT_TRUE(popup.CreatePopup(&parent_));
    EXPECT_FALSE(mixer_.opened);
    popup.SetSoundOn(true);
    // There is no device to read, so switching the sound on leaves the slider at 0.
    EXPECT_EQ(popup.Slider().GetPos(), 0);
    popup.Slider().SendMessage(WM_KEYDOWN, VK_END, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(popup.Slider().GetPos(), 100);
    EXPECT_TRUE(mixer_.writes.empty());
    popup.DestroyWindow();
}

}  // namespace kv_bitmapslidertest

namespace kv_bitmapslidertest {

class BmpSliderCtrlTest : public BitmapSliderTest {};

TEST_F(BmpSliderCtrlTest, TellsTheParentOfMovesAndFillsTheChannelUpToTheThumb) {
    SliderPackage package(QSize(60, 10), QSize(30, 10));  // channels 60 wide, thumb frames 10
    CBmpSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_VISIBLE, CRect(20, 20, 120, 30), &parent_, 8));
    ASSERT_TRUE(slider.EmptyChannel().LoadBitmap(package.Module(), 284));   // pink
    ASSERT_TRUE(slider.FilledChannel().LoadBitmap(package.Module(), 283));  // grey
    ASSERT_TRUE(slider.ThumbStrip().LoadBitmap(package.Module(), 285));
    slider.SetRange(0, 90);
    slider.SetPos(45);
    const CRect thumb = slider.GetThumbRect();
    // The control is 100 wide and the thumb 10, which leaves 90 pixels of travel for 0..90.
    // Position 45 therefore puts the left edge at 45, and the thumb covers columns 45 to 54.
    EXPECT_EQ(thumb.left, 45);
    EXPECT_EQ(thumb.Width(), 10);
    const QImage shot = uitest::Grab(slider);
    EXPECT_EQ(uitest::PixelAt(shot, 2, 5), RGB(90, 90, 90));    // left cap from the filled one
    EXPECT_EQ(uitest::PixelAt(shot, 30, 5), RGB(90, 90, 90));   // filled up to the thumb
    EXPECT_EQ(uitest::PixelAt(shot, 50, 5), RGB(20, 20, 20));   // the thumb
    EXPECT_EQ(uitest::PixelAt(shot, 80, 5), RGB(255, 0, 255));  // empty beyond it
    std::vector<POINT> moves;
    // The message carries the address of a point, so the handler copies the point during the call
    // instead of keeping the pointer.
    parent_.onMessage = [&](UINT message, WPARAM, LPARAM lParam) {
        if (message == CBmpSliderCtrl::kMouseMoveMessage)
            moves.push_back(*reinterpret_cast<POINT*>(lParam));
    };
    Mouse(slider, QEvent::MouseMove, 7, 3);
    ASSERT_EQ(moves.size(), 1u);
    POINT expected{7, 3};
    // The parent gets screen coordinates, so the expected point is converted from the slider's
    // client area before the comparison.
    slider.ClientToScreen(&expected);
    EXPECT_EQ(moves[0].x, expected.x);
    EXPECT_EQ(moves[0].y, expected.y);
    // The handler refers to the local vector, so it is removed before that vector goes out of
    // scope.
    parent_.onMessage = nullptr;
}

// One scroll notification as the owner sees it; the equality operator lets whole sequences be
// compared in one check.
struct Scroll {
    UINT code;
    int pos;
    bool operator==(const Scroll& o) const { return code == o.code && pos == o.pos; }
};

class BmpSliderCtrlTrack : public BmpSliderCtrlTest {
protected:
    void SetUp() override {
        BmpSliderCtrlTest::SetUp();
        ASSERT_TRUE(slider_.Create(WS_VISIBLE, CRect(20, 20, 120, 30), &parent_, 8));
        slider_.SetRange(0, 90);
        // Collects the slider's horizontal scroll messages: the low word of wParam is the code,
        // the high word the position, and lParam must name the slider that sent it.
        parent_.onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            if (message != WM_HSCROLL) return;
            EXPECT_EQ(static_cast<HWND>(lParam), slider_.GetSafeHwnd());
            scrolls_.push_back(Scroll{LOWORD(wParam), static_cast<int>(HIWORD(wParam))});
        };
    }
    void TearDown() override {
        // The handler uses this fixture's members, so it is removed before the base class destroys
        // the parent window.
        parent_.onMessage = nullptr;
        BmpSliderCtrlTest::TearDown();
    }
    void Key(int key) {
        kvtest::Key(slider_, key);
    }
    CBmpSliderCtrl slider_;
    std::vector<Scroll> scrolls_;
};

TEST_F(BmpSliderCtrlTrack, ADragTellsTheOwnerEachPositionAndTheEnd) {
    // No thumb strip: the thumb is 10 wide, so x 5..95 covers 0..90.
    Mouse(slider_, QEvent::MouseButtonPress, 50, 5, Qt::LeftButton);
    Mouse(slider_, QEvent::MouseMove, 95, 5);
    Mouse(slider_, QEvent::MouseMove, 99, 5);  // beyond the end: no further change
    Mouse(slider_, QEvent::MouseButtonRelease, 99, 5, Qt::LeftButton);
    EXPECT_EQ(slider_.GetPos(), 90);
    // The move to 99 adds no entry because the position stays clamped at 90. The release sends the
    // final position first and then the end code, which carries 0.
    EXPECT_EQ(scrolls_, (std::vector<Scroll>{{TB_THUMBTRACK, 45},
                                             {TB_THUMBTRACK, 90},
                                             {TB_THUMBPOSITION, 90},
                                             {TB_ENDTRACK, 0}}));
    // The press took the keyboard focus of the slider's window.
    EXPECT_EQ(slider_.GetQWidget()->window()->focusWidget(), slider_.GetQWidget());
}

TEST_F(BmpSliderCtrlTrack, KeysMoveThePositionWithinTheRangeAndTellTheOwner) {
    slider_.SetPos(80);
    slider_.SetFocus();
    // The cases form a chain, with each key starting where the one before it left the slider: 80,
    // 81, 82, 90, 89, 71, 0, 0, 90. Reordering them changes the expected positions.
    const struct {
        int key;
        UINT code;
        int pos;
    } cases[] = {
        {Qt::Key_Right, TB_LINEDOWN, 81}, {Qt::Key_Down, TB_LINEDOWN, 82},
        {Qt::Key_PageDown, TB_PAGEDOWN, 90},  // a fifth of 90 is 18, clamped at the end
        {Qt::Key_Left, TB_LINEUP, 89},      {Qt::Key_PageUp, TB_PAGEUP, 71},
        {Qt::Key_Home, TB_TOP, 0},          {Qt::Key_Up, TB_LINEUP, 0},
        {Qt::Key_End, TB_BOTTOM, 90},
    };
    for (const auto& c : cases) {
        scrolls_.clear();
        Key(c.key);
        EXPECT_EQ(slider_.GetPos(), c.pos) << c.key;
        // Key notifications carry 0 in place of the position, so an owner has to ask the slider
        // for it. Up at 0 moves nothing and still sends both messages.
        EXPECT_EQ(scrolls_, (std::vector<Scroll>{{c.code, 0}, {TB_ENDTRACK, 0}})) << c.key;
    }
    scrolls_.clear();
    Key(Qt::Key_A);
    EXPECT_TRUE(scrolls_.empty());
    EXPECT_EQ(slider_.GetPos(), 90);
}

}  // namespace kv_bitmapslidertest
