// Pictures of the kit's trees in each skin, for people to look at: a device tree of three
// levels with check boxes, and the page list of the settings.
#include <gtest/gtest.h>

#include <QFile>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Testing/Support/Input.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"
#include "UiKit/Tree/RemoteDeviceTree.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "UiKit/tests/TreeTestSupport.h"

namespace kv_treescreenshottest {

// The skin's bitmaps of the page list with a page icon beside them, as the settings' own
// package holds them.
class PagePackage {
public:
    // Builds the package as a folder: the skin's bitmaps are copied under their own numbers, the
    // icon is painted and saved next to them, and the module is loaded last, when the files are in
    // place.
    explicit PagePackage(const char* skin) {
        QDir().mkpath(dir_.path() + "/bitmap");
        const QString from =
            QString::fromStdString(kittest::SkinFolder()) + "/" + skin + "/bitmap/";
        for (int id : {277, 278, 279, 286})
            QFile::copy(from + QString::number(id) + ".bmp",
                        dir_.path() + "/bitmap/" + QString::number(id) + ".bmp");
        QImage icon(16, 16, QImage::Format_RGB32);
        // Magenta is the ground around the drawn icon, the same colour that the tree tests use as
        // their mask.
        icon.fill(QColor(255, 0, 255));
        QPainter p(&icon);
        p.fillRect(QRect(2, 3, 12, 9), QColor(70, 130, 200));
        p.fillRect(QRect(4, 5, 8, 5), QColor(230, 240, 250));
        p.fillRect(QRect(6, 12, 4, 2), QColor(70, 130, 200));
        // Ends the painting before the image is saved, so that nothing is still drawing on it.
        p.end();
        icon.save(dir_.path() + "/bitmap/" + QString::number(kPageIcon) + ".bmp");
        module_ = LoadResourceModule(dir_.path().toStdString());
    }
    // The body of a destructor runs before its members are destroyed, so the module is freed while
    // its temporary folder still exists.
    ~PagePackage() { FreeResourceModule(module_); }
    HMODULE Module() const { return module_; }

    static constexpr UINT kPageIcon = 9101;

private:
    QTemporaryDir dir_;
    HMODULE module_ = 0;
};

// Gives names such as Nocta_device_tree.png. The result is false when the picture cannot be
// written, for example because the folder does not exist.
bool SaveShot(const QImage& image, const char* skin, const char* what) {
    return image.save(QString("%1/%2_%3.png").arg(kittest::ScreenshotDir(), skin, what));
}

// Needs SkinXml to be loaded with the skin already. ASSERT_TRUE leaves just this function when it
// fails, and works here because the function returns nothing.
void StyleFromSkin(CCustomTreeCtrl& tree) {
    TreeStyle style;
    ASSERT_TRUE(SkinXml::GetInstance()->GetBaseTreeStyle(style));
    tree.SetTextColors(style.textColor.ToColorRef(), style.hotTextColor.ToColorRef());
    tree.SetBkColor(style.bkColor.ToColorRef());
    tree.SetSelectColors(style.selectColor1.ToColorRef(), style.selectColor2.ToColorRef());
    tree.SetLineColor(style.lineColor.ToColorRef());
    tree.SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(style.itemHeight));
    tree.SendMessage(TVM_SETINDENT, static_cast<WPARAM>(style.indent));
}

// Fills three levels so that one picture holds many states: open and closed groups, checked and
// unchecked devices, a selected row and a row for the mouse. Groups use image 0 and devices image
// 1.
void FillDeviceTree(CCustomTreeCtrl& tree, POINT* hotPoint) {
    auto add = [&tree](HTREEITEM parent, const char* text, int image) {
        return tree.InsertItemEx(parent, text, image, image, -1, -1, TVI_LAST);
    };
    const HTREEITEM centre = add(TVI_ROOT, "监控中心", 0);
    const HTREEITEM first = add(centre, "一号楼", 0);
    const HTREEITEM gate = add(first, "大门 01", 1);
    const HTREEITEM hall = add(first, "大厅 02", 1);
    const HTREEITEM lift = add(first, "电梯 03", 1);
    const HTREEITEM second = add(centre, "二号楼", 0);
    add(second, "走廊 04", 1);
    add(centre, "仓库 05", 1);
    const HTREEITEM park = add(TVI_ROOT, "停车场", 0);
    add(park, "入口 06", 1);
    add(TVI_ROOT, "周界 07", 1);
    tree.ExpandItem(centre);
    tree.ExpandItem(first);
    // Two of the three devices in this group are checked, so their parents have a mixed content to
    // show.
    tree.ToggleCheck(gate, TRUE);
    tree.ToggleCheck(hall, TRUE);
    tree.SelectItem(hall);
    CRect text;
    // Asked after the branches are opened, because an item in a closed branch has no rectangle.
    // The point is 2 pixels inside the right end of the text, halfway down the row.
    tree.GetItemRect(lift, &text, TRUE);
    *hotPoint = CPoint(text.right - 2, (text.top + text.bottom) / 2);
}

TEST(Screenshots, TreesInBothSkins) {
    // Timers run only when told to, so time passing during the test cannot change a picture.
    kvui::test::UseManualTimers(true);
    kvtreetest::TreeImages images;
    for (const char* skin : {"Nocta", "Cyano"}) {
        const HMODULE module = LoadSkinLibrary(kittest::SkinFolder(), skin);
        ASSERT_NE(module, 0) << skin;
        // The module has to be set before the style sheet is loaded from it, and the style before
        // StyleFromSkin reads it.
        SkinXml::GetInstance()->SetSkinModule(module);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        SetKitSkinModule(module);
        {
            // The inner blocks destroy the windows before the skin module is taken away and freed
            // at the end of the round.
            kvtreetest::TreeHost host;
            host.Build(images.Module());
            StyleFromSkin(host.tree);
            POINT hot;
            FillDeviceTree(host.tree, &hot);
            uitest::Grab(host.tree);
            kvtest::Mouse(host.tree, QEvent::MouseMove,
                          QPoint(static_cast<int>(hot.x), static_cast<int>(hot.y)));
            // Makes sure that the mouse event really lit the row under the point before the
            // picture is saved.
            EXPECT_EQ(host.tree.GetHotItem(), host.tree.HitTest(CPoint(hot)));
            EXPECT_TRUE(SaveShot(kittest::Shot(host.tree), skin, "device_tree")) << skin;
        }
        {
            uitest::RecordingWnd owner;
            owner.CreatePopup(CRect(100, 100, 300, 300));
            CRemoteDeviceTree pages;
            pages.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT, CRect(0, 0, 180, 200), &owner,
                         10000);
            PagePackage package(skin);
            pages.SetBitmapModule(package.Module());
            pages.SetOwnerWindow(owner.GetSafeHwnd());
            // The row height is what the mouse positions further down count on.
            pages.SendMessage(TVM_SETITEMHEIGHT, 35);
            pages.SetDrawSeparators(false);
            pages.SetGroupBackground(true);
            pages.SetImageList();
            const char* names[] = {"基本参数", "通道参数", "报警参数", "网络参数"};
            for (int i = 0; i < 4; ++i) {
                const HTREEITEM item = pages.AddItemBitmap(names[i], PagePackage::kPageIcon);
                pages.SetItemData(item, static_cast<DWORD_PTR>(i + 1));
                // One of the numbers copied by PagePackage, so it can be loaded from the package's
                // own module.
                pages.SetItemBitmap(item, 277);
            }
            owner.ShowWindow(SW_SHOW);
            uitest::Grab(pages);
            CRect second;
            pages.GetItemRect(pages.GetNextSiblingItem(pages.GetRootItem()), &second, TRUE);
            // With rows of 35 pixels, top + 10 presses the second row and top + 45 is 10 pixels
            // into the third. The picture thus shows a selected row and a hot one together.
            kvtest::Mouse(pages, QEvent::MouseButtonPress, QPoint(20, second.top + 10),
                          Qt::LeftButton);
            kvtest::Mouse(pages, QEvent::MouseMove, QPoint(20, second.top + 45));
            EXPECT_TRUE(SaveShot(kittest::Shot(pages), skin, "page_tree")) << skin;
        }
        // The kit lets go of the module before it is freed.
        SetKitSkinModule(0);
        FreeResourceModule(module);
    }
    kvui::test::UseManualTimers(false);
}

}  // namespace kv_treescreenshottest
