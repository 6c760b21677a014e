// The PTZ panel's "向上" pressed and released 200 times as the operator does, into the test
// platform on loopback through the real business manager: the time from the press to the
// platform's receipt of the DeviceControl, next to PTZControl called on the business manager
// directly in the same run. Prints the median and the worst of each and their ratios; the
// target is at most 1.2 times the direct call and under 50 ms at worst.
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Business/BusinessManager.h"
#include "Platform/Ui/ResourceModule.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Input.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Ptz/DlgPtzCtrl.h"

namespace {

using Clock = std::chrono::steady_clock;

// Alternates simulated clicks on the panel's button with direct PTZControl calls, both going
// through one business manager to one camera. A handler on the platform counts and stamps the
// DeviceControl requests, while the main thread works out the next count before it sends and then
// waits for that count. Each command must be received before the next is sent, since the count
// alone ties a receipt to its command. Setup failures and lost commands return 1; a missed target
// is only printed.
constexpr const char* kUser = "34020000002220000001";
constexpr const char* kPassword = "secret";
constexpr const char* kDome = "34020000001320000001";
constexpr int kPresses = 200;
constexpr int kDeadlineMs = 20000;

// The platform's receipts of DeviceControl bodies, stamped on its own thread.
std::atomic<int> g_received{0};
// Stored before g_received is raised, so whoever sees the new count also sees its stamp. It is a
// raw tick count because it crosses threads through a plain atomic.
std::atomic<Clock::rep> g_lastReceipt{0};

// Keeps the event loop running while it waits. processEvents returns once nothing is pending, so
// this polls tightly instead of sleeping. The condition is tested before the deadline.
bool WaitFor(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > kDeadlineMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Milliseconds from start to the receipt of the DeviceControl that makes `count`.
double UntilReceipt(Clock::time_point start, int count) {
    // -1 marks a timeout, which main looks for before it computes any figures.
    if (!WaitFor([count] { return g_received.load() >= count; })) return -1;
    // Uses the platform's stamp, not the moment the wait noticed it, so the polling delay stays
    // out of the result.
    const Clock::time_point at{Clock::duration(g_lastReceipt.load())};
    return std::chrono::duration<double, std::milli>(at - start).count();
}

void Mouse(CWnd& wnd, QEvent::Type type) {
    kvtest::Mouse(wnd, type, QPoint(10, 10));
}

struct Figures {
    double median = 0, worst = 0;
};

// Sorts its own copy and needs at least one value. For an even count the median is the upper
// middle one: with 200 times it is index 100, the 101st smallest.
Figures Summarise(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

class ParentWnd : public CWndT<QWidget> {
public:
    BOOL CreatePopup() { return CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 400, 500), nullptr, 0); }
};

// The success values differ: Init and CreateServer must return 0, while Login fails only below 0.
// The queries are answered later, so the wait ends once the dome is listed and JudgePrivilege
// returns 0 for it.
bool LogIn(BusinessManager& business, int port) {
    if (business.Init() != 0 || business.CreateServer(1, 0, "127.0.0.1", 0) != 0) return false;
    if (business.Login("127.0.0.1", port, kUser, kPassword) < 0) return false;
    business.QueryCamera();
    business.QueryPrivilege(3);
    business.QueryPrivilege(5);
    return WaitFor([&] {
        KvDOMAIN::Camera camera;
        return business.GetCamera(kDome, camera) && business.JudgePrivilege(kDome, 2) == 0;
    });
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a value already set in the environment. It has to come before
    // QApplication, which chooses its platform plugin when constructed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    kvtest::PlatformOptions options;
    options.users[kUser] = kPassword;
    kvtest::TestPlatform platform(options);
    std::string error;
    if (!platform.Start(&error)) {
        std::fprintf(stderr, "test platform: %s\n", error.c_str());
        return 1;
    }
    platform.OnRequest([](const kvtest::ReceivedRequest& r) {
        // Login and the queries send requests too; counting them would break the match between
        // commands and counts.
        if (r.cmdType != "DeviceControl") return;
        g_lastReceipt = Clock::now().time_since_epoch().count();
        ++g_received;
    });
    BusinessManager* business = BusinessManager::GetInstance();
    if (business == nullptr || !LogIn(*business, platform.SipPort())) {
        std::fprintf(stderr, "no login to the test platform\n");
        return 1;
    }
    const HMODULE skin = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
    SkinXml::GetInstance()->SetSkinModule(skin);
    SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId);
    ParentWnd parent;
    parent.CreatePopup();
    CDlgPtzCtrl panel(&parent);
    panel.SetBusiness(business);
    panel.SetSkinModule(skin);
    panel.Create(&parent);
    panel.SetCameraId(kDome);
    panel.SetShown(true);
    CWnd* up = panel.GetDlgItem(4001);

    std::vector<double> pressed, direct;
    for (int i = 0; i < kPresses; ++i) {
        // Each round adds four receipts. In the first, the press waits for 1, the release for 2,
        // the direct call for 3 and its follow-up for 4.
        int count = g_received.load() + 1;
        Clock::time_point start = Clock::now();
        Mouse(*up, QEvent::MouseButtonPress);
        pressed.push_back(UntilReceipt(start, count));
        Mouse(*up, QEvent::MouseButtonRelease);
        // Only synchronises: without this wait, a late release would be taken for the receipt of
        // the direct call.
        UntilReceipt(start, count + 1);

        // Measured in the same round as the press, so that slow phases of the run affect both
        // series.
        count = g_received.load() + 1;
        start = Clock::now();
        business->PTZControl(kDome, 3, 150);
        direct.push_back(UntilReceipt(start, count));
        business->PTZControl(kDome, 11, 0);
        UntilReceipt(start, count + 1);
    }
    // The exact comparison works because UntilReceipt returns the literal -1. One lost command
    // voids the whole run, as -1 would distort the median.
    if (std::find(pressed.begin(), pressed.end(), -1.0) != pressed.end() ||
        std::find(direct.begin(), direct.end(), -1.0) != direct.end()) {
        std::fprintf(stderr, "a DeviceControl did not arrive\n");
        return 1;
    }
    const Figures ours = Summarise(pressed);
    const Figures reference = Summarise(direct);
    std::printf("press to receipt, %d presses: median %.3f ms, worst %.3f ms\n", kPresses,
                ours.median, ours.worst);
    std::printf("PTZControl to receipt:        median %.3f ms, worst %.3f ms\n", reference.median,
                reference.worst);
    const double ratio = reference.median > 0 ? ours.median / reference.median : 0;
    std::printf("median ratio: %.2f (target at most 1.2)%s\n", ratio, ratio <= 1.2 ? "" : " OVER TARGET");
    std::printf("worst: %.3f ms (target under 50 ms)%s\n", ours.worst,
                ours.worst < 50 ? "" : " OVER TARGET");
    // The child panel goes before its parent, and the skin module is freed only after both windows
    // are gone.
    panel.DestroyWindow();
    parent.DestroyWindow();
    business->DestroyServer();
    business->UnInit();
    BusinessManager::UnInstance();
    platform.Stop();
    FreeResourceModule(skin);
    return 0;
}
