/*
 * Runs AlarmLoginThread against a fake business layer and a window that records its messages. The
 * worker asks for the alarm right, looks up the service and then logs in; a refusal at one step
 * keeps the later ones from running. The frame hears of the start once the right is granted and of
 * the outcome in a result message. Logins are recorded on the worker's thread under timesLock,
 * while window messages are read on the GUI thread after WaitFor. The worker's second constructor
 * argument shortens its pauses.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>

#include "Client/Alarm/AlarmLoginThread.h"
#include "Client/Alarm/AlarmMessages.h"
#include "Client/Alarm/tests/AlarmTestSupport.h"

namespace alarm_login_thread_test {

using Clock = std::chrono::steady_clock;
using uitest::WaitFor;

// Keeps the time of every alarm service login.
class LoginTimes : public FakeBusiness {
public:
    // Runs on the worker's thread. The base call comes first, so a result set with SetResult is
    // still returned and the call still counted; the time is taken after it.
    long LoginALarmMgr(const char* ip, int port, const char* user, const char* password) override {
        const long result = FakeBusiness::LoginALarmMgr(ip, port, user, password);
        std::lock_guard<std::mutex> guard(timesLock);
        times.push_back(Clock::now());
        seen.push_back(std::string(ip) + ":" + std::to_string(port) + " " + user + "/" + password);
        changed.notify_all();
        return result;
    }
    bool WaitLogins(size_t n) {
        std::unique_lock<std::mutex> guard(timesLock);
        // The condition is tested under the lock before sleeping, so logins made before the call
        // count too. Gives false after 10 seconds.
        return changed.wait_for(guard, std::chrono::seconds(10), [&] { return times.size() >= n; });
    }
    std::mutex timesLock;
    std::condition_variable changed;
    std::vector<Clock::time_point> times;  // guarded by timesLock
    std::vector<std::string> seen;         // guarded by timesLock
};

class AlarmLogin : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame_.CreatePopup(CRect(0, 0, 100, 100)));
        business_.UserName = "admin";
        business_.Password = "pw";
        business_.AlarmService.IP = "127.0.0.1";
        business_.AlarmService.Port = 7100;
        // 1 means the service is available; the table of failure cases uses 0 for one that is
        // down.
        business_.AlarmService.Status = 1;
    }
    std::vector<uitest::Received> Results() { return frame_.Of(WM_ALARM_LOGIN_RESULT); }

    uitest::RecordingWnd frame_;
    LoginTimes business_;
};

TEST_F(AlarmLogin, LogsInWithThePlatformCredentialsThenTurnsReloginOn) {
    AlarmLoginThread worker(&business_, 0.01);
    worker.SetNotifyWnd(frame_.GetSafeHwnd());
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(WaitFor([&] { return !Results().empty(); }));
    // 0 reports success; failures arrive as -1.
    EXPECT_EQ(Results()[0].wParam, 0u);
    ASSERT_EQ(frame_.Of(WM_ALARM_LOGIN_STARTED).size(), 1u);
    // The start notice comes first, so the frame has its alarm bar before the result.
    std::vector<UINT> order;
    for (const auto& r : frame_.received) {
        if (r.message == WM_ALARM_LOGIN_STARTED || r.message == WM_ALARM_LOGIN_RESULT)
            order.push_back(r.message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_ALARM_LOGIN_STARTED, WM_ALARM_LOGIN_RESULT}));
    EXPECT_EQ(business_.seen, (std::vector<std::string>{"127.0.0.1:7100 admin/pw"}));
    // Counted once the result is in, so relogin has to be on before the frame hears of the
    // success.
    EXPECT_EQ(business_.CallCount("StartAlarmReconnect"), 1);
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
}

TEST_F(AlarmLogin, NoAlarmRightEndsWithoutAnyNotice) {
    // The three codes differ but must end the same way: no start notice, no result, no address
    // lookup.
    for (long refusal : {-1200L, -1201L, -1L}) {
        business_.SetResult("JudegeClientPrivilege", refusal);
        AlarmLoginThread worker(&business_, 0.01);
        worker.SetNotifyWnd(frame_.GetSafeHwnd());
        ASSERT_TRUE(worker.Start());
        ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
        // The worker has ended, so a notice it had posted would be delivered now and show in the
        // checks below.
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame_.Of(WM_ALARM_LOGIN_STARTED).empty()) << refusal;
        EXPECT_TRUE(Results().empty()) << refusal;
        EXPECT_EQ(business_.CallCount("GetAlarmCenterSvrAddrInfo"), 0);
    }
}

TEST_F(AlarmLogin, ServiceWithoutAddressOrNotAvailableGivesOneFailureAndNoLogin) {
    struct Case {
        const char* what;
        long found;
        const char* ip;
        int status;
    };
    // Each case spoils one thing and leaves the other two good.
    const Case cases[] = {{"no answer", -5, "127.0.0.1", 1},
                          {"empty address", 0, "", 1},
                          {"service down", 0, "127.0.0.1", 0}};
    for (const Case& c : cases) {
        // The window is shared by the cases. A result left from the previous one would satisfy the
        // wait below too early and spoil the count.
        frame_.received.clear();
        business_.SetResult("GetAlarmCenterSvrAddrInfo", c.found);
        business_.AlarmService.IP = c.ip;
        business_.AlarmService.Status = c.status;
        AlarmLoginThread worker(&business_, 0.01);
        worker.SetNotifyWnd(frame_.GetSafeHwnd());
        ASSERT_TRUE(worker.Start());
        // Waits for the end of the worker as well, so that a second result would already be posted
        // when they are counted.
        ASSERT_TRUE(WaitFor([&] { return !Results().empty() && !worker.IsRunning(); })) << c.what;
        QCoreApplication::processEvents();
        ASSERT_EQ(Results().size(), 1u) << c.what;
        // wParam is unsigned, so -1 has to be cast back to a signed type of the same width.
        EXPECT_EQ(static_cast<intptr_t>(Results()[0].wParam), -1) << c.what;
        EXPECT_EQ(frame_.Of(WM_ALARM_LOGIN_STARTED).size(), 1u) << c.what;
    }
    EXPECT_EQ(business_.CallCount("LoginALarmMgr"), 0);
    std::lock_guard<std::mutex> guard(business_.Lock());
    // Of the three cases only the failed lookup writes to the log, with its code in angle
    // brackets.
    ASSERT_EQ(business_.DebugLog.size(), 1u);
    EXPECT_NE(business_.DebugLog[0].second.find("<-5>"), std::string::npos);
}

TEST_F(AlarmLogin, RefusedLoginsRetryAfterEachPauseAndStopEndsAPauseAtOnce) {
    business_.SetResult("LoginALarmMgr", -1);
    // Pauses of 3 s scaled to 60 ms.
    AlarmLoginThread worker(&business_, 0.02);
    worker.SetNotifyWnd(frame_.GetSafeHwnd());
    ASSERT_TRUE(worker.Start());
    // Four logins give three pauses to measure.
    ASSERT_TRUE(business_.WaitLogins(4));
    {
        std::lock_guard<std::mutex> guard(business_.timesLock);
        for (size_t i = 1; i < 4; ++i) {
            // 5 ms below the nominal 60, to leave room for timer inaccuracy.
            EXPECT_GE(business_.times[i] - business_.times[i - 1], std::chrono::milliseconds(55)) << i;
        }
    }
    // Each refused login is followed by a logout before the next try. The worker is still running,
    // so there may be a fourth by now.
    EXPECT_GE(business_.CallCount("LogoutAlarmMgr"), 3);
    const auto stopping = Clock::now();
    worker.Stop();
    // A pause lasts 60 ms and has only just begun, so a Stop that sat it out would take longer
    // than this limit.
    EXPECT_LT(Clock::now() - stopping, std::chrono::milliseconds(50));
    EXPECT_FALSE(worker.IsRunning());
    ASSERT_TRUE(WaitFor([&] { return !Results().empty(); }));
    EXPECT_EQ(static_cast<intptr_t>(Results()[0].wParam), -1);
    EXPECT_EQ(business_.CallCount("StartAlarmReconnect"), 0);
}

TEST_F(AlarmLogin, StopOfAWorkerThatNeverRanOnlySetsTheFlag) {
    AlarmLoginThread worker(&business_);
    // Start was never called, so Stop has no thread to wait for and must return all the same.
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(business_.CallCount("JudegeClientPrivilege"), 0);
}

}  // namespace alarm_login_thread_test
