// The playback page's pictures in both skins: the page at 2 x 2 and 4 x 4, a playing window
// with its float bar, the expand bar, the context menu and the volume popup. The pop-ups are
// painted over the page where the screen shows them, the float bars at their half strength.
#include "plugins/Rewa/tests/PlaybackPageFixture.h"

#include <QPainter>
#include <vector>

#include "Platform/Ui/Menu.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/VideoSurface.h"
#include "UiKit/DlgVolumeCtrl.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Rewa/Bars/DlgPlayBackCtrlBar.h"
#include "plugins/Rewa/Bars/DlgPlaybackVideoFloatBarExpand.h"

namespace rewa_screenshots_test {

class PlaybackScreenshotsTest : public rewatest::PlaybackPageTest {
protected:
    // A picture in the window's surface, as a player would hand it over.
    void ShowPicture(int n) {
        CWnd& surface = *Window(n).Surface();
        CRect c;
        surface.GetClientRect(&c);
        const int w = c.Width(), h = c.Height();
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = static_cast<uint8_t>(80 + 120 * x / w);
                p[1] = static_cast<uint8_t>(60 + 100 * y / h);
                p[2] = static_cast<uint8_t>(40 + ((x / 40 + y / 40) % 2) * 60);
                p[3] = 255;
            }
        }
        PresentVideoFrame(surface.GetSafeHwnd(), KvVideoFrame{pixels.data(), w, h, w * 4});
        QCoreApplication::processEvents();
    }
    QImage Page() {
        QCoreApplication::processEvents();
        return kittest::Shot(*page_);
    }
    // The pop-up over the page where the screen has it.
    void Over(QImage& page, QWidget* popup, double opacity) {
        const QPoint at = popup->mapToGlobal(QPoint(0, 0)) - page_->GetQWidget()->mapToGlobal(QPoint(0, 0));
        QPainter p(&page);
        p.setOpacity(opacity);
        p.drawImage(at, popup->grab().toImage());
    }
    void Save(const QImage& image, const char* skin, const char* window) {
        const QString file = QString("%1/%2_playback_%3.png").arg(kittest::ScreenshotDir(), skin, window);
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }
};

TEST_F(PlaybackScreenshotsTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        MakePage(1221, 758);
        PlayActive(1, 7);
        PlayActive(4, 8);
        ShowPicture(1);
        ShowPicture(4);
        Grid().SelectWindow(4);
        Save(Page(), skin, "page2x2");

        Mouse(*Window(1).Surface(), QEvent::MouseMove, QPoint(60, 60), Qt::NoButton);
        QImage bar = Page();
        Over(bar, Window(1).FloatBar()->GetQWidget(), 0.5);
        Save(bar, skin, "floatbar");

        QImage menu;
        kvui::test::SetMenuHandler([&](CMenu& m) {
            menu = Page();
            Over(menu, m.GetPopupWindow(), 1.0);
        });
        Mouse(*Window(4).Surface(), QEvent::MouseButtonPress, QPoint(80, 60), Qt::RightButton);
        Mouse(*Window(4).Surface(), QEvent::MouseButtonRelease, QPoint(80, 60), Qt::RightButton);
        kvui::test::SetMenuHandler(nullptr);
        Save(menu, skin, "menu");

        Click(*page_->CtrlBar()->GetButton(CDlgPlayBackCtrlBar::kVolumeOff));
        QImage volume = Page();
        Over(volume, page_->CtrlBar()->Volume()->GetQWidget(), 1.0);
        Save(volume, skin, "volume");
        Click(*page_->CtrlBar()->GetButton(CDlgPlayBackCtrlBar::kVolumeOff));

        // Narrow enough for the float bars' expand buttons.
        ClosePage();
        MakePage(1100, 700);
        Click(*page_->CtrlBar()->GetButton(CDlgPlayBackCtrlBar::kLayout4));
        PlayActive(1, 7);
        ShowPicture(1);
        PlayActive(6, 9);
        ShowPicture(6);
        Save(Page(), skin, "page4x4");
        Mouse(*Window(6).Surface(), QEvent::MouseMove, QPoint(30, 30), Qt::NoButton);
        CDlgPlaybackFloatBar& narrow = *Window(6).FloatBar();
        Click(*narrow.GetButton(CDlgPlaybackFloatBar::kExpand));
        QImage expand = Page();
        Over(expand, narrow.GetQWidget(), 0.5);
        Over(expand, narrow.Expand()->GetQWidget(), 0.5);
        Save(expand, skin, "expand");
        ClosePage();
    }
}

}  // namespace rewa_screenshots_test
