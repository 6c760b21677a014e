// The owner-drawn menu: item records, measuring, style-3 painting and choosing an item.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdlib>

#include "Platform/Ui/Dc.h"
#include "UiKit/MenuCH.h"
#include "UiKit/tests/KitTestSupport.h"

namespace kv_menuchtest {

// A package holding bitmap 500: 32 x 16, red normal half and blue unavailable half.
class StripPackage {
public:
    StripPackage() {
        QDir(dir_.path()).mkpath("bitmap");
        QImage strip(32, 16, QImage::Format_RGB32);
        strip.fill(QColor(255, 0, 0));
        // The painter is a temporary and is finished at the end of this statement, before the
        // strip is saved.
        QPainter(&strip).fillRect(16, 0, 16, 16, QColor(0, 0, 255));
        strip.save(dir_.path() + "/bitmap/500.bmp", "BMP");
        module_ = LoadResourceModule(dir_.path().toStdString());
    }
    // Frees the module while its folder still exists; dir_ removes the folder only after this body
    // has run.
    ~StripPackage() { FreeResourceModule(module_); }
    HMODULE Module() const { return module_; }

private:
    QTemporaryDir dir_;
    HMODULE module_ = 0;
};

// Walks from the front, so position must be below Items().size(). The menu keeps ownership, and
// the pointer is good only as long as the item is.
const CMenuItem* ItemAt(const CMenuCH& menu, int position) {
    auto it = menu.Items().begin();
    std::advance(it, position);
    return it->get();
}

// Only the first tab divides: everything after it, further tabs included, is the shortcut. A tab
// at the very end gives a shortcut that is present but empty, while no tab gives a null one, so
// the two can be told apart. The text of 200 letters is cut to kMaxText.
TEST(MenuCH, TextsSplitAtTheFirstTab) {
    CMenuCH menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, "打开\tCtrl+O\tX");
    menu.AppendMenu(MF_STRING, 2, "关闭\t");
    menu.AppendMenu(MF_STRING, 3, "修改密码");
    menu.AppendMenu(MF_STRING, 4, std::string(200, 'a').c_str());
    EXPECT_EQ(ItemAt(menu, 0)->text, "打开");
    ASSERT_NE(ItemAt(menu, 0)->shortcut, nullptr);
    EXPECT_EQ(*ItemAt(menu, 0)->shortcut, "Ctrl+O\tX");
    ASSERT_NE(ItemAt(menu, 1)->shortcut, nullptr);
    EXPECT_EQ(*ItemAt(menu, 1)->shortcut, "");
    EXPECT_EQ(ItemAt(menu, 2)->text, "修改密码");
    EXPECT_EQ(ItemAt(menu, 2)->shortcut, nullptr);
    EXPECT_EQ(ItemAt(menu, 3)->text.size(), CMenuItem::kMaxText);
}

TEST(MenuCH, ItemsTakeTheSizeOfTheirAppendAndSeparatorsMeasureSix) {
    CMenuCH menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.SetItemWidth(150);
    menu.SetItemHeight(20);
    menu.AppendMenu(MF_STRING, 1, "1280x720");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    // Size is copied into an item when it is appended. Item 1 therefore stays at 20 and item 2
    // gets 40.
    menu.SetItemHeight(40);  // later items only
    menu.AppendMenu(MF_STRING, 2, "1920x1080");
    MEASUREITEMSTRUCT m;
    m.itemID = 1;
    // MeasureItem is called directly with a structure filled by hand. itemData carries the address
    // of the item's record, the way the menu finds its sizes.
    m.itemData = reinterpret_cast<uintptr_t>(ItemAt(menu, 0));
    menu.MeasureItem(&m);
    EXPECT_EQ(m.itemWidth, 150u);
    EXPECT_EQ(m.itemHeight, 20u);
    m.itemID = 0;
    m.itemData = reinterpret_cast<uintptr_t>(ItemAt(menu, 1));
    menu.MeasureItem(&m);
    // A separator ignores the height in force at its append, which was 20.
    EXPECT_EQ(m.itemHeight, 6u);
    m.itemID = 2;
    m.itemData = reinterpret_cast<uintptr_t>(ItemAt(menu, 2));
    menu.MeasureItem(&m);
    EXPECT_EQ(m.itemHeight, 40u);
}

TEST(MenuCH, PopupItemsAreOwnerDrawnOnlyWhenAsked) {
    CMenuCH menu;
    CMenuCH sub;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(sub.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, "抓图");
    // For a popup item the id parameter carries the address of the submenu object. Without
    // MF_OWNERDRAW such an item is still recorded but not drawn by the menu, whereas the plain
    // text item above is owner-drawn without asking.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&sub), "分辨率");
    menu.AppendMenu(MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(&sub), "码流");
    EXPECT_EQ(menu.Items().size(), 3u);
    EXPECT_TRUE(menu.IsOwnerDrawn(0));
    EXPECT_FALSE(menu.IsOwnerDrawn(1));
    EXPECT_TRUE(menu.IsOwnerDrawn(2));
}

class MenuPaintTest : public kittest::KitTest {
protected:
    // These read the kit's own colours, the ones a sheet without menu colours leaves.
    void SetUp() override {
        KitTest::SetUp();
        // Has to follow the base SetUp, which puts the sheet's colours in.
        kvui::ClearSkinMenuColors();
    }
    // Paints one item of style 3 into a picture, as the menu window would.
    QImage Paint(CMenuCH& menu, UINT id, int position, UINT action, UINT state) {
        QImage image(150, 20, QImage::Format_RGB32);
        // A new QImage has undefined contents, so it is filled before the menu paints on it.
        image.fill(Qt::white);
        QPainter painter(&image);
        CDC dc(&painter);
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_MENU;
        d.itemID = id;
        d.itemAction = action;
        d.itemState = state;
        d.hDC = &dc;
        d.rcItem = CRect(0, 0, 150, 20);
        d.itemData = reinterpret_cast<uintptr_t>(ItemAt(menu, position));
        menu.DrawItem(&d);
        // The painter must be finished before the image is handed out.
        painter.end();
        return image;
    }
    // Gives one item for each state: 1 available with a bitmap, 2 unavailable with a bitmap, 3
    // checked without one. The size is set before the appends because items keep the one in force
    // at that moment; greying and checking come after, since they look the items up by id.
    void Build(CMenuCH& menu) {
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.SetBitmapModule(package_.Module());
        menu.SetItemWidth(150);
        menu.SetItemHeight(20);
        menu.SetDrawStyle(3);
        menu.AppendMenu(MF_STRING, 1, "回放\tCtrl+P", 500);
        menu.AppendMenu(MF_STRING, 2, "录像", 500);
        menu.AppendMenu(MF_STRING, 3, "报警");
        menu.EnableMenuItem(2, MF_GRAYED);
        menu.CheckMenuItem(3, MF_CHECKED);
    }
    StripPackage package_;
};

TEST_F(MenuPaintTest, AvailableItemShowsItsBitmapAndTheHighlight) {
    CMenuCH menu;
    Build(menu);
    const QImage plain = Paint(menu, 1, 0, ODA_DRAWENTIRE, 0);
    EXPECT_EQ(uitest::PixelAt(plain, 10, 10), RGB(255, 0, 0));
    // The text area begins at x 22, right of the bitmap. Row 1 at x 100 lies above and beside the
    // letters, so it shows the plain fill.
    EXPECT_EQ(uitest::PixelAt(plain, 100, 1), CMenuCH::kBackground);
    const QImage lit = Paint(menu, 1, 0, ODA_DRAWENTIRE, ODS_SELECTED);
    EXPECT_EQ(uitest::PixelAt(lit, 22, 0), CMenuCH::kFrame);
    EXPECT_EQ(uitest::PixelAt(lit, 100, 1), CMenuCH::kHighlight);
    EXPECT_EQ(uitest::PixelAt(lit, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));  // raised edge
    // Drawing an item as selected is what makes it the highlighted one; the id is kept for later
    // queries.
    EXPECT_EQ(menu.GetHighlightedItem(), 1u);
}

TEST_F(MenuPaintTest, UnavailableItemIsGreyWithItsSecondImageAndNeverHighlighted) {
    CMenuCH menu;
    Build(menu);
    const QImage lit = Paint(menu, 2, 1, ODA_DRAWENTIRE, ODS_SELECTED);
    // The strip's right half is used for an unavailable item, so blue shows where the available
    // one had red.
    EXPECT_EQ(uitest::PixelAt(lit, 10, 10), RGB(0, 0, 255));
    EXPECT_EQ(uitest::PixelAt(lit, 22, 0), CMenuCH::kBackground);
    EXPECT_EQ(uitest::PixelAt(lit, 100, 1), CMenuCH::kBackground);
    // 0 stands for no highlighted item, even though the item was drawn with ODS_SELECTED.
    EXPECT_EQ(menu.GetHighlightedItem(), 0u);
    bool grey = false;
    // Where the letters fall depends on the font, so the whole text area is searched and one pixel
    // of the exact grey is enough.
    for (int x = 22; x < 150 && !grey; ++x) {
        for (int y = 0; y < 20 && !grey; ++y)
            grey = uitest::PixelAt(lit, x, y) == CMenuCH::kGreyText;
    }
    EXPECT_TRUE(grey);
}

TEST_F(MenuPaintTest, CheckedItemShowsTheFramedBoxAndItsMark) {
    CMenuCH menu;
    Build(menu);
    const QImage lit = Paint(menu, 3, 2, ODA_DRAWENTIRE, ODS_SELECTED);
    EXPECT_EQ(uitest::PixelAt(lit, 1, 1), CMenuCH::kFrame);
    EXPECT_EQ(uitest::PixelAt(lit, 0, 0), GetSysColor(COLOR_BTNFACE));  // no raised edge
    EXPECT_EQ(uitest::PixelAt(lit, 3, 3), CMenuCH::kHighlight);
    // The mark's first stroke: x 7, y 9..11.
    EXPECT_EQ(uitest::PixelAt(lit, 7, 9), CMenuCH::kFrame);
    EXPECT_EQ(uitest::PixelAt(lit, 7, 11), CMenuCH::kFrame);
    // The stroke is three pixels high, so the row just under it must be free of the frame colour.
    EXPECT_NE(uitest::PixelAt(lit, 7, 12), CMenuCH::kFrame);
}

TEST_F(MenuPaintTest, ChoosingAnAvailableItemTellsTheOwner) {
    CMenuCH menu;
    Build(menu);
    uitest::RecordingWnd owner;
    ASSERT_TRUE(owner.CreatePopup(CRect(0, 0, 50, 50)));
    std::vector<UINT> commands;
    owner.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    };
    bool stillOpen = false;
    // TrackPopupMenu does not return while the menu is open, so the handler plays the user from
    // inside that call. The last argument of PointMenuItem decides between choosing the item and
    // only pointing at it.
    kvui::test::SetMenuHandler([&](CMenu& shown) {
        uitest::PointMenuItem(shown, 1, true);  // unavailable
        // Taken between the two clicks: choosing the greyed item must not close the menu. It is
        // checked only after the call has returned.
        stillOpen = shown.GetPopupWindow() != nullptr;
        uitest::PointMenuItem(shown, 0, true);
    });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 300, 300, &owner));
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_TRUE(stillOpen);
    // Exactly one command, so the attempt on the unavailable item sent nothing.
    EXPECT_EQ(commands, std::vector<UINT>{1u});
    EXPECT_EQ(menu.GetPopupWindow(), nullptr);
    owner.DestroyWindow();
}

TEST_F(MenuPaintTest, ReturnCommandGivesTheChoiceInsteadOfTellingTheOwner) {
    CMenuCH menu;
    Build(menu);
    uitest::RecordingWnd owner;
    ASSERT_TRUE(owner.CreatePopup(CRect(0, 0, 50, 50)));
    kvui::test::SetMenuHandler([](CMenu& shown) { uitest::PointMenuItem(shown, 2, true); });
    // Position 2 holds the item with id 3. The return value is the id, not the position.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 300, 300, &owner), 3);
    // Dismissed without a choice.
    kvui::test::SetMenuHandler([](CMenu&) {});
    // The handler does nothing, so the menu closes without a choice and the result is 0, which no
    // item here uses as its id.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 300, 300, &owner), 0);
    kvui::test::SetMenuHandler(nullptr);
    bool told = false;
    // Set only now, so it watches the last call, in which an item is chosen and its id must come
    // back without a WM_COMMAND.
    owner.onMessage = [&](UINT message, WPARAM, LPARAM) { told = told || message == WM_COMMAND; };
    kvui::test::SetMenuHandler([](CMenu& shown) { uitest::PointMenuItem(shown, 0, true); });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 300, 300, &owner), 1);
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_FALSE(told);
    owner.DestroyWindow();
}

TEST_F(MenuPaintTest, AnItemOfASubmenuIsChosenThroughItsParentItem) {
    // Declared before the menu that refers to it by address, so it is destroyed after that menu.
    CMenuCH sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.SetItemWidth(120);
    sub.SetItemHeight(20);
    sub.SetDrawStyle(3);
    sub.AppendMenu(MF_STRING, 7, "1024*768");
    sub.AppendMenu(MF_STRING, 8, "1280*1024");
    CMenuCH menu;
    Build(menu);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&sub), "分辨率");
    uitest::RecordingWnd owner;
    ASSERT_TRUE(owner.CreatePopup(CRect(0, 0, 50, 50)));
    std::vector<UINT> commands;
    owner.onMessage = [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    };
    bool opened = false;
    kvui::test::SetMenuHandler([&](CMenu& shown) {
        // The submenu item was appended after the three from Build, so its position is 3. It is
        // only pointed at, and since the submenu need not be there at once, the handler waits for
        // its window before it chooses.
        uitest::PointMenuItem(shown, 3, false);
        opened = uitest::WaitFor([&] { return sub.GetPopupWindow() != nullptr; });
        uitest::PointMenuItem(sub, 1, true);
    });
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 300, 300, &owner));
    kvui::test::SetMenuHandler(nullptr);
    EXPECT_TRUE(opened);
    // Position 1 of the submenu has id 8. The command goes to the owner given to the outer menu,
    // as the submenu was given none.
    EXPECT_EQ(commands, std::vector<UINT>{8u});
    owner.DestroyWindow();
}

// The settings menu as the operator opens it, in the colours of each skin's sheet.
class SkinMenuColours : public kittest::KitTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The parameter can already be read in the constructor, so the name is in place when SetUp
    // loads the skin.
    SkinMenuColours() { skinName_ = GetParam(); }
};

TEST_P(SkinMenuColours, TheShownMenuTakesTheSheetsColours) {
    MenuStyle sheet;
    ASSERT_TRUE(SkinXml::GetInstance()->GetBaseMenuStyle(sheet));
    // Makes sure the colours compared below were read from the sheet and are not defaults.
    ASSERT_TRUE(sheet.fromSheet);
    CMenuCH menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.SetItemWidth(150);
    menu.SetItemHeight(20);
    menu.SetDrawStyle(3);
    menu.AppendMenu(MF_STRING, 1, "修改密码");
    menu.AppendMenu(MF_STRING, 2, "全屏");
    menu.AppendMenu(MF_STRING, 3, "关于");
    menu.EnableMenuItem(3, MF_GRAYED);
    uitest::RecordingWnd owner;
    ASSERT_TRUE(owner.CreatePopup(CRect(0, 0, 50, 50)));
    QImage shown;
    kvui::test::SetMenuHandler([&](CMenu& open) {
        // Item 1 is pointed at but not chosen, so it is lit in the picture and the menu stays open
        // for the grab.
        uitest::PointMenuItem(open, 1, false);
        // A failed ASSERT leaves only this lambda. The picture then stays null with height 0, and
        // the height check further down ends the test.
        ASSERT_NE(open.GetPopupWindow(), nullptr);
        shown = open.GetPopupWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    });
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 300, 300, &owner), 0);  // dismissed
    kvui::test::SetMenuHandler(nullptr);
    // Three items of 20 pixels. Their rows start at 0, 20 and 40, so the samples at y 3, 30 and 43
    // fall into the first, second and third item.
    ASSERT_EQ(shown.height(), 60);
    EXPECT_EQ(uitest::PixelAt(shown, 0, 30), sheet.frameColor.ToColorRef());  // the menu's edge
    EXPECT_EQ(uitest::PixelAt(shown, 10, 10), sheet.iconColor.ToColorRef());
    EXPECT_EQ(uitest::PixelAt(shown, 120, 3), sheet.bkColor.ToColorRef());
    EXPECT_EQ(uitest::PixelAt(shown, 120, 30), sheet.selectColor.ToColorRef());  // pointed at
    EXPECT_EQ(uitest::PixelAt(shown, 120, 43), sheet.bkColor.ToColorRef());
    // Texts in the sheet's text colour, the unavailable one in its grey: the inked pixel that
    // stands out most from the background in each row.
    const auto ink = [&](int top) {
        const COLORREF bk = sheet.bkColor.ToColorRef();
        COLORREF most = bk;
        // If a row has no ink at all, the result is the background colour itself. The scan keeps 2
        // pixels away from the top and bottom of the item and starts at x 22, so neither the icon
        // strip nor the menu's edge can count as ink.
        int mostDistance = 0;
        for (int y = top + 2; y < top + 18; ++y) {
            for (int x = 22; x < 140; ++x) {
                const COLORREF c = uitest::PixelAt(shown, x, y);
                // The distance is the sum of the differences in the three channels: from (10, 20,
                // 30) to (13, 16, 30) it is 3 + 4 + 0 = 7.
                const int d = std::abs(GetRValue(c) - GetRValue(bk)) +
                              std::abs(GetGValue(c) - GetGValue(bk)) +
                              std::abs(GetBValue(c) - GetBValue(bk));
                if (d > mostDistance) {
                    mostDistance = d;
                    most = c;
                }
            }
        }
        return most;
    };
    const auto distance = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    };
    EXPECT_EQ(ink(0), sheet.textColor.ToColorRef());
    const COLORREF grey = ink(40);
    // Looser than the exact match for the first row: it shows which of the two text colours was
    // used, not that the grey is reached in full.
    EXPECT_LT(distance(grey, sheet.grayTextColor.ToColorRef()),
              distance(grey, sheet.textColor.ToColorRef()));
    owner.DestroyWindow();
}

// Each name makes a run of its own, with that skin loaded in SetUp and freed in TearDown.
INSTANTIATE_TEST_SUITE_P(BothSkins, SkinMenuColours, ::testing::Values("Nocta", "Cyano"));

}  // namespace kv_menuchtest
