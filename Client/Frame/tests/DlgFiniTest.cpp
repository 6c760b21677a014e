// The exit progress window.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Client/Frame/DlgFini.h"
#include "Client/Frame/tests/FrameTestSupport.h"

namespace dlg_fini_test {

using Clock = std::chrono::steady_clock;

// The fixture adds nothing of its own. In each test DoModal blocks while the handler given to
// HandleModals plays the user, and the exit step handed to the constructor runs meanwhile. That
// step has to run on another thread than the handler, since two tests block it on a condition
// variable that only the handler releases.
class DlgFiniTest : public kvframetest::FrameTest {};

TEST_F(DlgFiniTest, StandsAtLeastOneSecondThenRunsTheExitStepOnce) {
    std::atomic<int> steps{0};
    Clock::time_point stepAt;
    CDlgFini fini(nullptr, [&] {
        stepAt = Clock::now();
        ++steps;
    });
    const Clock::time_point opened = Clock::now();
    HandleModals([&](CDialog& d) -> INT_PTR {
        // None of these four ways of closing may end the window; it goes only when its own work is
        // over.
        Key(d, VK_ESCAPE);
        Key(d, VK_RETURN);
        d.OnOK();
        d.OnCancel();
        EXPECT_TRUE(d.IsInModalLoop());
        uitest::WaitFor([&] { return !d.IsInModalLoop(); }, 10000);
        // The test expects IDOK, so the result has to come from the window itself and not from
        // this value.
        return IDCANCEL;
    });
    EXPECT_EQ(fini.DoModal(), IDOK);
    EXPECT_EQ(steps, 1);
    EXPECT_GE(stepAt - opened, std::chrono::milliseconds(CDlgFini::kShowMs));
}

TEST_F(DlgFiniTest, WaitsForASlowLogout) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    bool done = false;
    CDlgFini fini(nullptr, [&] {
        std::unique_lock<std::mutex> hold(m);
        cv.wait(hold, [&] { return release; });
        done = true;
    });
    fini.SetShowMs(0);
    HandleModals([&](CDialog& d) -> INT_PTR {
        // With a show time of 0, only the blocked step can still hold the window open after these
        // 3000 ms.
        Advance(3000);
        EXPECT_TRUE(d.IsInModalLoop());
        {
            // Setting the flag under the mutex keeps the waiting step from missing the wake-up
            // between its check and its sleep.
            std::lock_guard<std::mutex> hold(m);
            release = true;
        }
        cv.notify_all();
        uitest::WaitFor([&] { return !d.IsInModalLoop(); }, 10000);
        return IDCANCEL;
    });
    EXPECT_EQ(fini.DoModal(), IDOK);
    EXPECT_TRUE(done);
}

TEST_F(DlgFiniTest, DotsGrowToSixThenStartAgain) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    CDlgFini fini(nullptr, [&] {
        std::unique_lock<std::mutex> hold(m);
        cv.wait(hold, [&] { return release; });
    });
    fini.SetShowMs(0);
    std::vector<std::string> lines;
    HandleModals([&](CDialog& d) -> INT_PTR {
        lines.push_back(fini.GetLabelText());
        // One line before the loop and seven inside make eight: index 0 has no dots, index 6 has
        // six, and index 7 is bare again.
        for (int i = 0; i < 7; ++i) {
            Advance(CDlgFini::kDotsMs);
            lines.push_back(fini.GetLabelText());
        }
        {
            std::lock_guard<std::mutex> hold(m);
            release = true;
        }
        cv.notify_all();
        uitest::WaitFor([&] { return !d.IsInModalLoop(); }, 10000);
        return IDCANCEL;
    });
    fini.DoModal();
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "正在退出，请稍等");
    EXPECT_EQ(lines[6], "正在退出，请稍等......");
    EXPECT_EQ(lines[7], "正在退出，请稍等");
}

}  // namespace dlg_fini_test
