#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "Client/Alarm/AlarmMessages.h"
#include "Client/Alarm/DlgAlarmEvent.h"
#include "Client/Alarm/tests/AlarmTestSupport.h"

namespace alarm_storm_test {

using alarmtest::Notice;
using alarmtest::TypeRow;

class AlarmStorm : public alarmtest::AlarmWindowTest {};

// A thousand notices within a second, from the business manager's thread, while the bar
// plays sounds and pops up cameras: every notice becomes a row and a pop-up. How long the GUI
// thread spends on them is measured by bench/ClientAlarm.
TEST_F(AlarmStorm, ThousandNoticesInOneSecondLoseNoRowAndNoPopup) {
    business_.AlarmTypes = {TypeRow(1, true, true), TypeRow(3, true, true)};
    alarmtest::FrameWnd frame;
    ASSERT_TRUE(frame.CreatePopup(CRect(0, 0, 1200, 800)));
    uitest::RecordingWnd host;
    ASSERT_TRUE(host.CreateChild(&frame, CRect(0, 500, 1200, 716)));
    CDlgAlarmEvent bar("/opt/tavrin");
    bar.SetContext(&business_, nullptr);
    ASSERT_TRUE(bar.Create(skin_, &host));
    bar.MoveWindow(CRect(0, 0, 1200, 216));
    bar.ShowWindow(SW_SHOW);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kExpand, BN_CLICKED), 0);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kSoundOn, BN_CLICKED), 0);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kAutoPopupOn, BN_CLICKED), 0);
    alarmtest::SoundLog sounds;

    constexpr int kNotices = 1000;
    std::atomic<bool> sent{false};
    std::thread platform([&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kNotices; ++i) {
            // Spread over one second, as a storm from the alarm service arrives.
            std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000));
            KvDOMAIN::ClientTriggerInfo n =
                Notice(("3402000000132000" + std::to_string(1000 + i)).c_str(), "cam", 1 + 2 * (i % 2),
                       {"C" + std::to_string(i % 7)});
            business_.FireAlarmNotify(0, n);
        }
        sent = true;
    });
    QElapsedTimer deadline;
    deadline.start();
    while ((!sent || bar.AlarmList().RowCount() < kNotices) && deadline.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        Advance(1);
    }
    platform.join();
    // The last pop-up request may still be on its way.
    uitest::WaitFor([&] { return frame.popups.size() >= static_cast<size_t>(kNotices); }, 5000);
    EXPECT_EQ(bar.AlarmList().RowCount(), static_cast<size_t>(kNotices));
    EXPECT_EQ(bar.AlarmList().Row(kNotices - 1).sourceId, "34020000001320001999");
    EXPECT_EQ(frame.popups.size(), static_cast<size_t>(kNotices));
    bar.DestroyWindow();
}

// Notices that pile up while the GUI thread is busy are taken a batch at a time, one batch per
// wake-up, so that no turn of the GUI thread handles them all.
TEST_F(AlarmStorm, NoticesQueuedWhileTheGuiIsBusyAreTakenABatchPerWakeUp) {
    business_.AlarmTypes = {TypeRow(1, true, true)};
    uitest::RecordingWnd host;
    ASSERT_TRUE(host.CreatePopup(CRect(0, 500, 1200, 716)));
    CDlgAlarmEvent bar("/opt/tavrin");
    bar.SetContext(&business_, nullptr);
    ASSERT_TRUE(bar.Create(skin_, &host));
    constexpr size_t kBatch = CDlgAlarmEvent::kNoticesPerMessage;
    const size_t queued = 2 * kBatch + 7;
    for (size_t i = 0; i < queued; ++i) {
        KvDOMAIN::ClientTriggerInfo n =
            Notice(("3402000000132000" + std::to_string(1000 + i)).c_str(), "cam", 1);
        business_.FireAlarmNotify(0, n);
    }
    for (const size_t rows : {kBatch, 2 * kBatch, queued}) {
        bar.SendMessage(WM_ALARM_NOTIFY, 0, 0);
        EXPECT_EQ(bar.AlarmList().RowCount(), rows);
    }
    bar.DestroyWindow();
}

}  // namespace alarm_storm_test
