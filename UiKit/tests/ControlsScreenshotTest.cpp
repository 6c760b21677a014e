// Pictures of the menu, the lists, the check combo box, the sliders and the volume popup in
// each skin, for people to look at.
#include <gtest/gtest.h>

#include <QPainter>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/BitmapSlider.h"
#include "UiKit/CheckBoxListCtrlCl.h"
#include "UiKit/CheckComboBox.h"
#include "UiKit/DlgVolumeCtrl.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/ListCtrlCl.h"
#include "UiKit/MenuCH.h"
#include "UiKit/SkinStartup.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace kv_controlsscreenshottest {

// Saves pictures of the lists, the menu, the check combo box and the volume popup, one set per
// skin. The test fixes timers and cursor for the whole run, then for each skin loads the module,
// the style sheet and the menu colours and calls the four Shoot functions in turn. Each of them
// builds its own windows, takes its picture and destroys its top window, so none depends on
// another. They share the skin through SkinXml and the kit, so it has to stay loaded until the
// last one returns.
const std::string kSkinFolder = std::string(KV_BIN_DIR) + "/skin";

// False when the file could not be written. The lists in the first skin, for example, go to
// Nocta_lists.png.
bool Save(const QImage& image, const char* skin, const char* what) {
    return image.save(QString("%1/%2_%3.png").arg(kittest::ScreenshotDir(), skin, what));
}

// A panel in the skin's panel colour.
class Panel : public uitest::RecordingWnd {
public:
    COLORREF colour = RGB(36, 38, 42);

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect c;
        GetClientRect(&c);
        dc.FillSolidRect(&c, colour);
    }
};

// Works on the core that both list classes share. Text colour is left out because the two lists
// choose it differently.
void ConfigureFromSkin(CListCtrlClCore& list, const ListCtrlStyle& style) {
    list.SetHeaderBackground(style.headerGradient.left, style.headerGradient.top,
                             style.headerGradient.right, style.headerGradient.bottom);
    // A factor of 0 or below in the sheet counts as 1.
    list.SetHeaderHeightFactor(static_cast<float>(std::max(1, style.headerHeightFactor)));
    list.SetHeaderFont(style.headerFontHeight, 0);
    list.SetHeaderTextColor(style.headerTextColor.ToColorRef());
    list.SetRowHeight(style.rowHeight);
    list.SetBkColor(style.bkColor.ToColorRef());
    list.SetTextFont(style.cellFontHeight, 0);
}

void ShootLists(HMODULE module, const char* skin, COLORREF panelColour) {
    ListCtrlStyle style;
    SkinXml::GetInstance()->GetBaseCheckBoxListStyle(style);
    Panel panel;
    panel.colour = panelColour;
    panel.CreatePopup(CRect(0, 0, 760, 220));
    CCheckBoxListCtrlCl checks;
    checks.Create(WS_VISIBLE, CRect(10, 10, 340, 210), &panel, 1);
    checks.SetResourceModule(module);
    // Takes column 0, which is why the next column is inserted at 1 and the camera names go in
    // through InsertItem.
    checks.InsertCheckColumn();
    checks.LoadCheckImages(221, 22, style.imageMaskColor.ToColorRef());
    checks.SetCheckImages(18, 19, 20, 21);
    ConfigureFromSkin(checks, style);
    // The rows are light grey: the owner writes on them in a dark colour.
    checks.SetTextColor(RGB(40, 42, 46));
    checks.SetColumnWidth(0, 150);
    checks.InsertColumn(1, "编号", LVCFMT_CENTER, 180, 1);
    const char* cameras[] = {"东门入口", "停车场北", "大厅一号", "电梯厅", "财务室"};
    for (int i = 0; i < 5; ++i) {
        checks.InsertItem(i, cameras[i]);
        checks.SetItemText(i, 1, ("3401000000132000000" + std::to_string(i + 1)).c_str());
    }
    checks.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Row 0 is selected, row 2 selected and focused, so that the picture holds both states.
    checks.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    CListCtrlCl alarms;
    alarms.Create(WS_VISIBLE, CRect(350, 10, 750, 210), &panel, 2);
    alarms.LoadButtonStrip(module);
    ConfigureFromSkin(alarms, style);
    alarms.SetTextColor(style.cellTextColor.ToColorRef());
    alarms.SetSelectedColor(style.selectedRowColor.ToColorRef());
    alarms.InsertColumn(0, "报警时间", LVCFMT_LEFT, 140, 0);
    alarms.InsertColumn(1, "报警源", LVCFMT_CENTER, 90, 1);
    alarms.InsertColumn(2, "报警类型", LVCFMT_CENTER, 90, 2);
    alarms.InsertColumn(3, "预览", LVCFMT_CENTER, 80, 3);
    const char* kinds[] = {"移动侦测", "视频丢失", "遮挡报警"};
    for (int i = 0; i < 3; ++i) {
        alarms.InsertItem(i, ("2026-12-17 08:1" + std::to_string(i) + ":05").c_str());
        alarms.SetItemText(i, 1, cameras[i]);
        alarms.SetItemText(i, 2, kinds[i]);
    }
    alarms.AddCellTextColor(2, 1, RGB(240, 90, 60));
    alarms.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    panel.ShowWindow(SW_SHOW);
    uitest::Grab(panel);
    EXPECT_TRUE(Save(kittest::Shot(panel), skin, "lists")) << skin;
    panel.DestroyWindow();
}

void ShootMenu(const char* skin) {
    uitest::RecordingWnd owner;
    owner.CreatePopup(CRect(0, 0, 10, 10));
    CMenuCH sub;
    sub.CreatePopupMenu();
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetItemHeight(20);
    menu.SetItemWidth(150);
    menu.SetDrawStyle(3);
    menu.AppendMenu(MF_STRING, 1, "抓图\tCtrl+P");
    menu.AppendMenu(MF_STRING, 2, "开始录像\tCtrl+R");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(MF_STRING, 3, "全屏显示");
    menu.AppendMenu(MF_STRING, 4, "云台控制");
    menu.AppendMenu(MF_STRING, 5, "修改密码");
    // Items are named by command id here, as Win32 does without MF_BYPOSITION. Ids 3 and 4 happen
    // to equal the positions as well, because the separator takes position 2.
    menu.CheckMenuItem(3, MF_CHECKED);
    menu.EnableMenuItem(4, MF_GRAYED);
    // Set before TrackPopupMenu, so that it is in place when the menu opens. The lambda returns
    // nothing, which is what lets it use ASSERT_NE.
    kvui::test::SetMenuHandler([skin](CMenu& shown) {
        uitest::PointMenuItem(shown, 0, false);
        QWidget* window = shown.GetPopupWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->grab().save(
            QString("%1/%2_%3.png").arg(kittest::ScreenshotDir(), skin, "menu")))
            << skin;
    });
    menu.TrackPopupMenu(TPM_LEFTALIGN, 200, 200, &owner);
    kvui::test::SetMenuHandler(nullptr);
    menu.DestroyMenu();
    owner.DestroyWindow();
}

void ShootCheckCombo(const char* skin, COLORREF panelColour) {
    Panel panel;
    panel.colour = panelColour;
    panel.CreatePopup(CRect(300, 300, 520, 344));
    CCheckComboBox combo;
    combo.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 34), &panel, 3);
    for (const char* t : {"全部", "登录日志", "操作日志", "报警日志", "系统日志"})
        combo.AddString(t);
    combo.SetCheck(1, 1);
    combo.SetCheck(3, 1);
    panel.ShowWindow(SW_SHOW);
    combo.ShowDropDown(true);
    CWnd* list = combo.GetListBox();
    ASSERT_NE(list, nullptr);
    list->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    list->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    // Field and list as the screen shows them, one under the other.
    const QImage field = kittest::Shot(panel);
    const QImage items = kittest::Shot(*list);
    QImage both(field.width(), field.height() + items.height(), QImage::Format_ARGB32);
    both.fill(Qt::transparent);
    QPainter p(&both);
    p.drawImage(0, 0, field);
    // The combo starts at x 10 and ends at y 34 in a panel 44 high, so 44 - 10 = 34 puts the list
    // right under the field. The last 10 rows of the picture stay transparent.
    p.drawImage(10, field.height() - 10, items);
    p.end();
    EXPECT_TRUE(Save(both, skin, "check_combo")) << skin;
    panel.DestroyWindow();
}

void ShootVolume(const char* skin, COLORREF panelColour) {
    Panel owner;
    owner.colour = panelColour;
    owner.CreatePopup(CRect(0, 0, 10, 10));
    CDlgVolumeCtrl popup(&owner);
    ASSERT_TRUE(popup.CreatePopup(&owner));
    popup.MoveWindow(400, 400, 27, 117);
    popup.SetSoundOn(true);
    popup.Slider().SetPos(60);
    popup.ShowPopup(true);
    uitest::Grab(popup);
    // Kept as an image before the state changes, since the same popup then serves for the second
    // half.
    const QImage on = kittest::Shot(popup);
    popup.SetSoundOn(false);
    popup.Slider().SetPos(30);
    const QImage off = kittest::Shot(popup);
    // Two popups 27 wide and a gap of 10 make 64, with the second drawn from x 37.
    QImage both(on.width() * 2 + 10, on.height(), QImage::Format_ARGB32);
    both.fill(Qt::transparent);
    QPainter p(&both);
    p.drawImage(0, 0, on);
    p.drawImage(on.width() + 10, 0, off);
    p.end();
    EXPECT_TRUE(Save(both, skin, "volume_popup")) << skin;
    popup.DestroyWindow();
    owner.DestroyWindow();
}

TEST(Screenshots, MenuListsComboAndSlidersInBothSkins) {
    // Timers wait for the test to run them, so nothing changes by itself between the set-up and
    // the shot.
    kvui::test::UseManualTimers(true);
    POINT cursor{0, 0};
    // A fixed point replaces the real cursor, so a mouse resting over a window cannot change the
    // pictures. The lambda holds a reference to cursor and is taken out again before the test
    // ends.
    kvui::test::SetCursorProvider([&cursor](POINT* p) {
        *p = cursor;
        return true;
    });
    for (const char* skin : {"Nocta", "Cyano"}) {
        const HMODULE module = LoadSkinLibrary(kSkinFolder, skin);
        ASSERT_NE(module, 0) << skin;
        SkinXml::GetInstance()->SetSkinModule(module);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        // Needs the sheet loaded just above, as it takes the colours from SkinXml.
        ApplySkinMenuColors(*SkinXml::GetInstance());  // as the start-up does
        SetKitSkinModule(module);
        WindowStyle panelStyle;
        // The volume window's background serves as the panel colour in all the pictures but the
        // menu's.
        SkinXml::GetInstance()->GetWindowStyle("Function", "FuncBaseLib", "VolumeCtrl", panelStyle);
        const COLORREF panel = panelStyle.bkColor.ToColorRef();
        ShootLists(module, skin, panel);
        ShootMenu(skin);
        ShootCheckCombo(skin, panel);
        ShootVolume(skin, panel);
        // Kit, menu colours and style sheet are reset before the module is freed, and no menu
        // colour carries over into the next skin.
        SetKitSkinModule(0);
        kvui::ClearSkinMenuColors();
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(module);
    }
    kvui::test::SetCursorProvider(nullptr);
    kvui::test::UseManualTimers(false);
}

}  // namespace kv_controlsscreenshottest
