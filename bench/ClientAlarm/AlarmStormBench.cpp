// A storm of a thousand alarm notices within one second, fired from another thread as the
// business manager's notification thread fires them, into the alarm bar with its list
// expanded. Prints the longest batch of notices the GUI thread handled in one turn against
// the 50 ms the GUI may be held, and the longest turn of the same event loop without
// notices, measured in the same run. Sound is on (through the null sound output).
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Alarm/DlgAlarmEvent.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/WndT.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"

namespace alarm_storm_bench {

// A thousand notices over 1,000 ms makes one each millisecond.
constexpr int kNotices = 1000;
constexpr int kStormMs = 1000;
constexpr long long kTargetMicros = 50000;

ALARM_TYPE_INFO TypeRow(int type) {
    ALARM_TYPE_INFO row;
    row.nAlarmType = type;
    row.bIsShowAlone = true;
    row.bIsSubscibed = true;
    return row;
}

// Each notice has its own device id: 1000 + i keeps the last part at four digits, so i = 7 ends in
// 1007. The alarm types alternate between 1 and 3, the two that the fake business offers, and the
// cameras repeat after seven.
KvDOMAIN::ClientTriggerInfo Notice(int i) {
    KvDOMAIN::ClientTriggerInfo n;
    const std::string id = "3402000000132000" + std::to_string(1000 + i);
    std::snprintf(n.DeviceID, sizeof n.DeviceID, "%s", id.c_str());
    n.DeviceName = "cam";
    n.AlarmType = 1 + 2 * (i % 2);
    n.DeviceType = 131;
    n.Time = "2026-12-17 04:30:00";
    n.CameraList = {"C" + std::to_string(i % 7)};
    return n;
}

// The longest single turn of the event loop over `ms`, in microseconds.
long long LongestTurnMicros(int ms, const std::function<bool()>& more) {
    long long longest = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms || more()) {
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        longest = std::max<long long>(longest, took.count());
        // Gives up after 20 times the planned time, 20 seconds for the storm, so a notice that
        // never becomes a row ends in a failed count and not in an endless loop.
        if (clock.elapsed() > 20 * ms) break;
    }
    return longest;
}

int Main() {
    const HMODULE skin = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
    if (skin == 0) {
        std::fprintf(stderr, "AlarmStormBench: no skin in %s/skin\n", KV_BIN_DIR);
        return 1;
    }
    // The skin is in place before the first window is created, so the bar is built with it.
    SkinXml::GetInstance()->SetSkinModule(skin);
    SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId);
    SetKitSkinModule(skin);

    // Declared outside the block of the bar, so it outlives the bar that is given its address.
    FakeBusiness business;
    business.AlarmTypes = {TypeRow(1), TypeRow(3)};
    CWndT<QWidget> host;
    host.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 500, 1200, 716), nullptr, 0);
    host.ShowWindow(SW_SHOW);
    int failures = 0;
    {
        // The inner block ends the bar's life before its host is destroyed and the skin module is
        // freed.
        CDlgAlarmEvent bar("/opt/tavrin");
        bar.SetContext(&business, nullptr);
        if (!bar.Create(skin, &host)) return 1;
        bar.MoveWindow(CRect(0, 0, 1200, 216));
        bar.ShowWindow(SW_SHOW);
        // Sent as button clicks, so the bar expands its list and turns the sound on through its
        // own command handling.
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kExpand, BN_CLICKED), 0);
        bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kSoundOn, BN_CLICKED), 0);

        // Measured before the storm on the same window, as the base for the turn printed at the
        // end.
        const long long idle = LongestTurnMicros(kStormMs, [] { return false; });
        std::thread platform([&] {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kNotices; ++i) {
                // Each notice has its own moment counted from the start, so a late wake-up does
                // not push back the rest: notice 500 is due after 500,000 microseconds.
                std::this_thread::sleep_until(start + std::chrono::microseconds(
                                                          i * 1000LL * kStormMs / kNotices));
                KvDOMAIN::ClientTriggerInfo n = Notice(i);
                business.FireAlarmNotify(0, n);
            }
        });
        const long long stormTurn = LongestTurnMicros(kStormMs, [&] {
            return bar.AlarmList().RowCount() < static_cast<size_t>(kNotices);
        });
        // The thread uses `business` and its own loop by reference, so it has to end before the
        // block does.
        platform.join();
        const long long batch = bar.LongestNoticeBatchMicros();
        std::printf("%d notices in %d ms: %zu rows\n", kNotices, kStormMs,
                    bar.AlarmList().RowCount());
        std::printf("longest batch of notices: %.1f ms (target at most %.1f ms, %.2f of it)\n",
                    batch / 1000.0, kTargetMicros / 1000.0,
                    static_cast<double>(batch) / kTargetMicros);
        std::printf("longest event-loop turn: %.1f ms in the storm, %.1f ms idle (%.1f x)\n",
                    stormTurn / 1000.0, idle / 1000.0,
                    idle > 0 ? static_cast<double>(stormTurn) / idle : 0.0);
        // Two things fail the run: a batch that reaches 50 ms, or a row count other than one per
        // notice. The event-loop turns are printed for comparison only.
        if (batch >= kTargetMicros || bar.AlarmList().RowCount() != static_cast<size_t>(kNotices))
            ++failures;
        bar.DestroyWindow();
    }
    host.DestroyWindow();
    // The kit lets go of the skin before the module is freed.
    SetKitSkinModule(0);
    FreeResourceModule(skin);
    // The exit code tells the cases apart: 1 when the set-up failed, 2 when the storm missed its
    // target.
    return failures == 0 ? 0 : 2;
}

}  // namespace alarm_storm_bench

int main(int argc, char** argv) {
    // The last argument 0 keeps a value that the caller has already set. Both variables are set
    // before QApplication is constructed, since Qt chooses its platform plugin at that point.
    setenv("KV_AUDIO", "null", 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return alarm_storm_bench::Main();
}
