// The check boxes of the kit's tree with each skin's own check-box strip, as an operator meets
// them: a click on a box or Space on the selected item ticks it and everything below, and the
// box then shows the skin's ticked picture while an untouched one shows the unticked one.
#include <gtest/gtest.h>


#include "Platform/Ui/Bitmap.h"
#include "Testing/Support/Input.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "UiKit/tests/TreeTestSupport.h"

namespace kv_checkboxtreetest {

// Runs the tree under two skins and two ways of input, and judges the boxes by their pixels. SetUp
// styles the tree from the skin's sheet, builds a parent with one child beside a childless root
// item, and loads the check strip a second time as the expected picture. A test calls Tick to give
// the input, asks GetCheck for the state, then grabs the tree and lets Shows compare a box with
// one cell of the strip. Tick has to come before the grab, since it also moves the cursor off the
// boxes.
constexpr UINT kSkinCheckStrip = 282;  // the base tree's strip: none, unticked, ticked, hot ×2
constexpr int kCheckCells = 5;

enum class Way { kClick, kSpace };

struct Case {
    const char* skin;
    Way way;
};

class CheckBoxTree : public kittest::KitTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that the skin's name is already there when the base runs;
        // skin_ is used further down.
        skinName_ = GetParam().skin;
        KitTest::SetUp();
        host_.CreatePopup(CRect(200, 150, 480, 400));
        tree_.Create(kvtreetest::kTreeStyle, CRect(10, 10, 270, 240), &host_, kvtreetest::kTreeId);
        TreeStyle style;
        ASSERT_TRUE(SkinXml::GetInstance()->GetBaseTreeStyle(style));
        tree_.SetResourceInstance(skin_);
        tree_.SetTextColors(style.textColor.ToColorRef(), style.hotTextColor.ToColorRef());
        tree_.SetBkColor(style.bkColor.ToColorRef());
        tree_.SetCheckImages(kSkinCheckStrip, kCheckCells, style.checkMaskColor.ToColorRef());
        // Picks cells 1 to 4 and passes over cell 0, the empty one. Shows uses the same numbers: 1
        // for unticked, 2 for ticked.
        tree_.SetCheckImageIndexes(1, 2, 3, 4);
        tree_.SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(style.itemHeight));
        tree_.SendMessage(TVM_SETINDENT, static_cast<WPARAM>(style.indent));
        centre_ = tree_.InsertItemEx(TVI_ROOT, "监控中心", 0, 0, -1, -1, TVI_LAST);
        gate_ = tree_.InsertItemEx(centre_, "大门", 0, 0, -1, -1, TVI_LAST);
        park_ = tree_.InsertItemEx(TVI_ROOT, "停车场", 0, 0, -1, -1, TVI_LAST);
        // Without this gate_ would have no visible row, and so no box to click or to compare.
        tree_.ExpandItem(centre_);
        host_.ShowWindow(SW_SHOW);
        CBitmap strip;
        // Read straight from the skin, so the expected pixels do not pass through the tree under
        // test.
        ASSERT_TRUE(strip.LoadBitmap(skin_, kSkinCheckStrip));
        strip_ = strip.Image().GetQImage();
        // A strip 80 pixels wide, for example, gives cells of 16.
        cell_ = strip_.width() / kCheckCells;
    }
    void TearDown() override {
        tree_.DestroyWindow();
        host_.DestroyWindow();
        KitTest::TearDown();
    }

    // Both ways toggle, so a second call on the same item takes the tick off. A failed assertion
    // in here ends Tick alone, not the test that called it.
    void Tick(HTREEITEM item) {
        if (GetParam().way == Way::kClick) {
            const CRect box = tree_.CheckBoxRect(item);
            ASSERT_FALSE(box.IsRectEmpty());
            const int x = static_cast<int>(box.left + box.right) / 2;
            const int y = static_cast<int>(box.top + box.bottom) / 2;
            Mouse(tree_, QEvent::MouseMove, x, y);
            Mouse(tree_, QEvent::MouseButtonPress, x, y, Qt::LeftButton);
            Mouse(tree_, QEvent::MouseButtonRelease, x, y, Qt::LeftButton);
        } else {
            tree_.SelectItem(item);
            kvtest::Key(tree_, Qt::Key_Space, Qt::NoModifier, " ", true);
        }
        // The cursor leaves, so that every box shows its plain picture.
        Mouse(tree_, QEvent::MouseMove, 250, 220);
        Leave(tree_);
    }
    // Whether the box of the item shows exactly the strip's picture at index.
    ::testing::AssertionResult Shows(const QImage& shot, HTREEITEM item, int index) {
        const CRect box = tree_.CheckBoxRect(item);
        // Sizes are compared first: with a box of another size the loops below would compare the
        // wrong pixels.
        if (box.Width() != cell_ || box.Height() != strip_.height())
            return ::testing::AssertionFailure() << "box of " << box.Width() << " x "
                                                 << box.Height();
        int differing = 0;
        for (int y = 0; y < strip_.height(); ++y)
            for (int x = 0; x < cell_; ++x) {
                // With cells of 16 pixels, index 2 covers columns 32 to 47. The alpha byte is
                // forced to opaque on both sides, so the colours alone decide.
                const QRgb want = strip_.pixel(index * cell_ + x, y) | 0xFF000000u;
                const QRgb got = shot.pixel(static_cast<int>(box.left) + x,
                                            static_cast<int>(box.top) + y) | 0xFF000000u;
                differing += want != got ? 1 : 0;
            }
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " pixels differ from picture "
                                             << index;
    }

    uitest::RecordingWnd host_;
    CCustomTreeCtrl tree_;
    // gate_ hangs under centre_ as its one child; park_ is a root item of its own, there to show
    // that a tick does not spread to a neighbour.
    HTREEITEM centre_ = 0, gate_ = 0, park_ = 0;
    QImage strip_;
    int cell_ = 0;
};

TEST_P(CheckBoxTree, ATickShowsTheTickedBoxAndLeavesTheOthersUnticked) {
    const QImage before = uitest::Grab(tree_);
    for (HTREEITEM item : {centre_, gate_, park_}) EXPECT_TRUE(Shows(before, item, 1));
    Tick(centre_);
    EXPECT_TRUE(tree_.GetCheck(centre_));
    EXPECT_TRUE(tree_.GetCheck(gate_));
    EXPECT_FALSE(tree_.GetCheck(park_));
    const QImage after = uitest::Grab(tree_);
    EXPECT_TRUE(Shows(after, centre_, 2));
    EXPECT_TRUE(Shows(after, gate_, 2));
    EXPECT_TRUE(Shows(after, park_, 1));
    // The same way again takes the tick off.
    Tick(centre_);
    EXPECT_FALSE(tree_.GetCheck(centre_));
    EXPECT_FALSE(tree_.GetCheck(gate_));
    EXPECT_TRUE(Shows(uitest::Grab(tree_), centre_, 1));
}

// gate_ is the one child of centre_, so ticking it leaves no child unticked and the parent takes
// the tick too.
TEST_P(CheckBoxTree, TickingTheOnlyChildTicksItsParent) {
    Tick(gate_);
    EXPECT_TRUE(tree_.GetCheck(centre_));
    const QImage shot = uitest::Grab(tree_);
    EXPECT_TRUE(Shows(shot, gate_, 2));
    EXPECT_TRUE(Shows(shot, centre_, 2));
}

INSTANTIATE_TEST_SUITE_P(SkinsAndWays, CheckBoxTree,
                         ::testing::Values(Case{"Nocta", Way::kClick}, Case{"Nocta", Way::kSpace},
                                           Case{"Cyano", Way::kClick}, Case{"Cyano", Way::kSpace}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // Gives names such as NoctaClick; GoogleTest needs them unique and
                             // free of blanks and punctuation. The std::string is what makes the +
                             // a string join, as two char pointers cannot be added.
                             return std::string(info.param.skin) +
                                    (info.param.way == Way::kClick ? "Click" : "Space");
                         });

}  // namespace kv_checkboxtreetest
