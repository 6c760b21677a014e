/*
 * Draws the alarm bar collapsed, expanded with alarms and collapsed again, then the camera
 * chooser, and saves each as a PNG for two skins. Shoot builds the whole scene and walks through
 * the states in that order; the fixtures differ only in skinName_. The tests check that the
 * windows are created and the pictures saved, but do not compare how they look.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "Client/Alarm/DlgAlarm.h"
#include "Client/Alarm/AlarmBarHost.h"
#include "Client/Alarm/ShowAlarmCameraDlg.h"
#include "Client/Alarm/tests/AlarmTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace alarm_screenshot_test {

using alarmtest::Notice;
using alarmtest::TypeRow;

// Ignores what the bar tells its host. Shoot therefore has to call Place itself whenever the bar
// expands or collapses.
class NoFrame : public IAlarmBarHost {
public:
    void LendAlarmWindow(HWND) override {}
    void AlarmBarHeightChanged(bool) override {}
};

class Screenshots : public alarmtest::AlarmWindowTest {
protected:
    // The skin name leads the file name, as in Cyano_alarm_bar.png, so the two skins do not
    // overwrite each other's pictures.
    void Save(CWnd& window, const char* what) {
        EXPECT_TRUE(kittest::Shot(window).save(
            QString("%1/%2_%3.png").arg(kittest::ScreenshotDir(), skinName_, what)));
    }
    void Shoot() {
        business_.AlarmTypes = {TypeRow(1, true, true), TypeRow(2, true, true),
                                TypeRow(3, true, true), TypeRow(4, true, false),
                                TypeRow(20, false, true), TypeRow(21, false, true)};
        for (int i = 1; i <= 4; ++i) {
            KvDOMAIN::Camera c;
            std::snprintf(c.DeviceID, sizeof c.DeviceID, "C%d", i);
            const char* names[] = {"东门入口", "停车场北", "大厅一号", "电梯厅"};
            c.Name = names[i - 1];
            business_.Cameras[c.DeviceID] = c;
        }
        uitest::RecordingWnd frame;
        ASSERT_TRUE(frame.CreatePopup(CRect(0, 0, 1000, 600)));
        frame.ShowWindow(SW_SHOW);
        NoFrame host;
        CDlgAlarm popup;
        popup.SetContext(&business_, nullptr);
        popup.SetSkinModule(skin_);
        ASSERT_TRUE(popup.Create(&frame, &host));
        popup.Place(CRect(0, 0, 1000, 600), false);
        popup.ShowBar(true);
        CDlgAlarmEvent& bar = popup.EventWindow();
        // Pending layout and paint events have to run before each picture, or it could show the
        // previous state.
        QCoreApplication::processEvents();
        Save(popup, "alarm_bar_collapsed");
        popup.Place(CRect(0, 0, 1000, 600), true);
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kExpand, BN_CLICKED), 0);
        const char* sources[] = {"东门入口", "停车场北", "大厅一号", "电梯厅", "财务室"};
        for (int i = 0; i < 5; ++i) {
            // The types cycle through 1, 2, 3, 1, 2 and the ids end in 1 to 5. The temporary id
            // string lives until Notice has copied it.
            KvDOMAIN::ClientTriggerInfo n =
                Notice(("3402000000132000000" + std::to_string(i + 1)).c_str(), sources[i],
                       1 + i % 3, {"C1", "C2"});
            n.Time = "2026-12-17 04:3" + std::to_string(i) + ":12";
            bar.OnAlarmNotice(n);
        }
        bar.AlarmList().List().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        QCoreApplication::processEvents();
        Save(popup, "alarm_bar");
        // Collapsed again: the band alone, as before the expansion.
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kCollapse, BN_CLICKED), 0);
        popup.Place(CRect(0, 0, 1000, 600), false);
        QCoreApplication::processEvents();
        Save(popup, "alarm_bar_recollapsed");

        // The chooser exists only while OnAlarmPreview runs it, so its picture is taken inside the
        // handler. Cancel then closes it without choosing a camera.
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            auto* chooser = dynamic_cast<CShowAlarmCameraDlg*>(&dialog);
            if (!chooser) return IDCANCEL;
            chooser->List().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            QCoreApplication::processEvents();
            EXPECT_TRUE(kittest::Shot(*chooser).save(
                QString("%1/%2_alarm_cameras.png").arg(kittest::ScreenshotDir(), skinName_)));
            return IDCANCEL;
        });
        bar.AlarmList().OnAlarmPreview(0);
        popup.DestroyWindow();
    }
};

TEST_F(Screenshots, AlarmBarAndCameraChooserInNocta) { Shoot(); }

class ScreenshotsCyano : public Screenshots {
protected:
    // The name is set before the base SetUp runs, so that the set-up already sees this skin.
    void SetUp() override {
        skinName_ = "Cyano";
        Screenshots::SetUp();
    }
};

TEST_F(ScreenshotsCyano, AlarmBarAndCameraChooserInCyano) { Shoot(); }

}  // namespace alarm_screenshot_test
