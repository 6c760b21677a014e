// Pictures of the window layer's common controls as the plug-ins and the file player place them
// on a skinned page: the combo boxes, the date pickers with the calendar dropped down, a panel
// scrolled by its own bar and a GIF picture.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QPainter>
#include <filesystem>

#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/DateTimeCtrl.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/PictureEx.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/ScrollBar.h"
#include "Platform/Ui/Static.h"
#include "Testing/Support/Input.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/KitTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace kv_commoncontrolsscreenshottest {

// Lays the common controls out on a page in the skin's colour and saves two pictures per skin: the
// page alone, and the page with the open calendar beside it. The test first has ffmpeg make a
// small GIF in a temporary folder, which then serves as the resource module for both skins. For
// each skin it reads a page colour from the style sheet and passes it to ShootPage, which builds
// the controls, takes the shots and destroys the page.
const std::string kSkinFolder = std::string(KV_BIN_DIR) + "/skin";

// A page in the skin's page colour.
class Page : public uitest::RecordingWnd {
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

void ShootPage(const char* skin, COLORREF colour, HMODULE pictures) {
    Page page;
    page.colour = colour;
    ASSERT_TRUE(page.CreatePopup(CRect(50, 50, 470, 290)));
    CComboBox location, path;
    location.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 140, 30), &page, 3006);
    location.InsertString(0, "存储服务器");
    location.InsertString(1, "前端设备");
    location.SetCurSel(1);
    path.Create(WS_CHILD | WS_VISIBLE | CBS_SIMPLE | CBS_AUTOHSCROLL, CRect(150, 10, 410, 30),
                &page, 5772);
    path.SetWindowText("/home/user/alarmsound/vmd.wav");
    CDateTimeCtrl day, moment;
    day.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 140, 60), &page, 3002);
    day.SetFormat("yyyy/MM/dd");
    moment.Create(WS_CHILD | WS_VISIBLE, CRect(150, 40, 310, 60), &page, 2002);
    moment.SetFormat("yyyy-MM-dd HH:mm:ss");
    // A fixed time keeps the pictures the same from run to run; by their formats the pickers read
    // 2024/03/05 and 2024-03-05 14:07:09.
    SYSTEMTIME t;
    t.wYear = 2024;
    t.wMonth = 3;
    t.wDay = 5;
    t.wHour = 14;
    t.wMinute = 7;
    t.wSecond = 9;
    day.SetTime(&t);
    moment.SetTime(&t);
    Page rows;
    rows.colour = RGB(60, 64, 70);
    rows.CreateChild(&page, CRect(10, 70, 250, 230), 1018);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = 12;
    info.nPage = 1;
    rows.SetScrollInfo(SB_VERT, &info);
    CStatic labels[16];
    // Rows lie 26 apart, so the last one ends at 15 * 26 + 25 = 415, far below the panel's height
    // of 160.
    for (int i = 0; i < 16; ++i) {
        const std::string text = "窗口" + std::to_string(i + 1);
        labels[i].Create(text.c_str(), WS_CHILD | WS_VISIBLE, CRect(4, i * 26, 200, i * 26 + 25),
                         &rows);
    }
    // Moves the bar's thumb; the labels stay where they are until the next line shifts them up by
    // 52 pixels, which brings the third label to the top edge.
    rows.SetScrollPos(SB_VERT, 2);
    rows.ScrollWindow(0, -2 * 26);
    CPictureEx picture;
    // Starts with an empty rectangle and gets its place after loading, at the GIF's own 120 by
    // 120.
    picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &page, 2000);
    EXPECT_TRUE(picture.Load(pictures, 185, "gif"));
    picture.MoveWindow(270, 80, 120, 120);
    page.ShowWindow(SW_SHOW);
    EXPECT_TRUE(kittest::Shot(page).save(
        QString("%1/%2_common_controls.png").arg(kittest::ScreenshotDir(), skin)));

    // The calendar of the day picker, dropped down below it.
    QWidget* w = day.GetQWidget();
    kvtest::Mouse(w, QEvent::MouseButtonPress, QPoint(w->width() - 6, w->height() / 2));
    ASSERT_TRUE(uitest::WaitFor([&] { return day.IsDroppedDown() != FALSE; }));
    const QImage pageShot = kittest::Shot(page);
    // The calendar is a window of its own and is missing from the page's shot, so it is grabbed
    // apart and pasted 10 pixels to the right of it.
    const QImage calendar = day.calendarWidget()->window()->grab().toImage();
    QImage both(pageShot.width() + calendar.width() + 10,
                std::max(pageShot.height(), calendar.height()), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the gap and the space below the shorter picture are
    // not painted later.
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawImage(0, 0, pageShot);
    painter.drawImage(pageShot.width() + 10, 0, calendar);
    painter.end();
    EXPECT_TRUE(both.save(QString("%1/%2_date_calendar.png").arg(kittest::ScreenshotDir(), skin)));
    // Hiding the page has to close the calendar too, which is checked while the page still exists.
    page.ShowWindow(SW_HIDE);
    EXPECT_FALSE(day.IsDroppedDown());
    page.DestroyWindow();
}

TEST(Screenshots, CommonControlsInBothSkins) {
    kvtest::TempFolder folder;
    // ffmpeg does not create missing folders.
    std::filesystem::create_directories(folder.File("gif"));
    // Ten frames a second for 0.4 seconds make four frames. Folder and file name match the type
    // "gif" and the number 185 that ShootPage asks for.
    const kvtest::ProgramResult made = kvtest::RunProgram(
        {"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
         "testsrc=size=120x120:rate=10:duration=0.4", folder.File("gif/185.gif")});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const HMODULE pictures = LoadResourceModule(folder.Path());
    for (const char* skin : {"Nocta", "Cyano"}) {
        const HMODULE module = LoadSkinLibrary(kSkinFolder, skin);
        ASSERT_NE(module, 0) << skin;
        SkinXml::GetInstance()->SetSkinModule(module);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        WindowStyle pageStyle;
        SkinXml::GetInstance()->GetWindowStyle("Function", "FuncBaseLib", "VolumeCtrl", pageStyle);
        ShootPage(skin, pageStyle.bkColor.ToColorRef(), pictures);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(module);
    }
    FreeResourceModule(pictures);
}

}  // namespace kv_commoncontrolsscreenshottest
