/*
 * Checks the message traffic between worker threads and a window owned by the GUI thread. Posted
 * messages are queued and handled once the test runs the event loop, through WaitFor or
 * processEvents, and the recording window keeps what arrived. The tests compare that record with
 * what the workers posted, and also cover handles whose window has been destroyed, sends from a
 * worker, and the size and repaint calls a worker may make.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/Ui/WindowHandle.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Platform/Win/DebugOutput.h"

using uitest::RecordingWnd;
using uitest::WaitFor;

namespace {

constexpr UINT kWmTest = WM_USER + 100;

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        wnd_ = std::make_unique<RecordingWnd>();
        ASSERT_TRUE(wnd_->CreatePopup(CRect(0, 0, 80, 60)));
        hwnd_ = wnd_->GetSafeHwnd();
    }
    std::unique_ptr<RecordingWnd> wnd_;
    // A copy of the handle, so tests can still use it after the window or the object is gone.
    HWND hwnd_ = 0;
};

TEST_F(MessagesTest, PostsFromWorkersArriveInOrderOnTheGuiThread) {
    constexpr int kCount = 2000;
    const auto gui = std::this_thread::get_id();
    bool offGui = false;
    wnd_->onMessage = [&](UINT m, WPARAM, LPARAM) {
        if (m == kWmTest && std::this_thread::get_id() != gui) offGui = true;
    };
    std::thread worker([this] {
        // Both parameters carry the index, the second negated, so a lost, swapped or mixed-up
        // message shows in the comparison.
        for (int i = 0; i < kCount; ++i) ASSERT_TRUE(PostMessage(hwnd_, kWmTest, i, -i));
    });
    ASSERT_TRUE(WaitFor([&] { return wnd_->Of(kWmTest).size() == static_cast<size_t>(kCount); }));
    worker.join();
    const auto got = wnd_->Of(kWmTest);
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(got[i].wParam, static_cast<WPARAM>(i));
        ASSERT_EQ(got[i].lParam, -i);
    }
    EXPECT_FALSE(offGui);
}


// Posters wake the GUI thread outside the queue's lock, so their wake-ups may overtake each
// other: every message still arrives once, each worker's in the order it posted them.
TEST_F(MessagesTest, PostsOfWorkersAtOnceArriveOnceEachInTheirWorkersOrder) {
    constexpr int kWorkers = 4;
    constexpr int kCount = 500;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([this, w] {
            for (int i = 0; i < kCount; ++i) ASSERT_TRUE(PostMessage(hwnd_, kWmTest, w, i));
        });
    }
    const size_t all = static_cast<size_t>(kWorkers * kCount);
    ASSERT_TRUE(WaitFor([&] { return wnd_->Of(kWmTest).size() == all; }));
    for (std::thread& t : workers) t.join();
    // The next index expected from each worker. Messages of different workers may interleave
    // freely, but each worker's own have to count up from 0 without a gap or repeat.
    std::vector<LPARAM> next(kWorkers, 0);
    for (const auto& m : wnd_->Of(kWmTest)) {
        ASSERT_LT(m.wParam, static_cast<WPARAM>(kWorkers));
        ASSERT_EQ(m.lParam, next[m.wParam]++);
    }
}
TEST_F(MessagesTest, NothingReachesADestroyedWindow) {
    std::atomic<bool> refused{false};
    std::atomic<int> posted{0};
    // Posts until the handle is refused, so the loop, and the join below, end only because the
    // window is destroyed.
    std::thread worker([&] {
        while (PostMessage(hwnd_, kWmTest, 0, 0)) ++posted;
        refused = true;
    });
    // Makes sure that messages are flowing when the window is destroyed, so the test covers a busy
    // queue and not an idle one.
    ASSERT_TRUE(WaitFor([&] { return wnd_->Of(kWmTest).size() > 50; }));
    ASSERT_TRUE(wnd_->DestroyWindow());
    const size_t atDestroy = wnd_->Of(kWmTest).size();
    worker.join();
    EXPECT_TRUE(refused);
    QCoreApplication::processEvents();
    EXPECT_EQ(wnd_->Of(kWmTest).size(), atDestroy);
    // What was still queued for the old handle is dropped, even after the object is gone.
    wnd_.reset();
    QCoreApplication::processEvents();
    auto fresh = std::make_unique<RecordingWnd>();
    ASSERT_TRUE(fresh->CreatePopup(CRect(0, 0, 10, 10)));
    // A new window must not get the old handle, or messages still queued for the old one could
    // reach it.
    EXPECT_NE(fresh->GetSafeHwnd(), hwnd_);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fresh->Of(kWmTest).empty());
    EXPECT_GT(posted.load(), 0);
    EXPECT_GT(atDestroy, 0u);
}

TEST_F(MessagesTest, StaleHandleFindsNothing) {
    ASSERT_TRUE(IsWindow(hwnd_));
    ASSERT_TRUE(wnd_->DestroyWindow());
    EXPECT_FALSE(IsWindow(hwnd_));
    EXPECT_EQ(CWnd::FromHandle(hwnd_), nullptr);
    EXPECT_EQ(SendMessage(hwnd_, kWmTest), 0);
    EXPECT_FALSE(PostMessage(hwnd_, kWmTest));
    RECT rect;
    EXPECT_FALSE(GetClientRect(hwnd_, &rect));
    // Neither a forged handle.
    EXPECT_FALSE(IsWindow(hwnd_ + 1000000));
    // The object can make its window again, under a new handle.
    ASSERT_TRUE(wnd_->CreatePopup(CRect(0, 0, 10, 10)));
    EXPECT_NE(wnd_->GetSafeHwnd(), hwnd_);
}

// A refused send returns 0 and leaves nothing in the queue; the initial -1 shows that the result
// was really written.
TEST_F(MessagesTest, SendFromAWorkerIsRefusedWhileTheGuiThreadWaitsForIt) {
    kvwin::DebugOutputCapture capture;
    LRESULT result = -1;
    // The GUI thread joins the worker: a send that waited for the GUI thread would hang here.
    std::thread worker([&] { result = SendMessage(hwnd_, kWmTest, 7, 7); });
    worker.join();
    EXPECT_EQ(result, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(wnd_->Of(kWmTest).empty());
    EXPECT_TRUE(capture.Contains("SendMessage refused"));
    // On the GUI thread the same call is direct.
    SendMessage(hwnd_, kWmTest, 7, 7);
    EXPECT_EQ(wnd_->Of(kWmTest).size(), 1u);
}

TEST_F(MessagesTest, WorkersReadClientSizeAndAskForRepaints) {
    wnd_->ShowWindow(SW_SHOW);
    wnd_->MoveWindow(0, 0, 123, 45);
    RECT rect{};
    // The main thread is blocked in join meanwhile, so the size has to be available without its
    // help.
    std::thread reader([&] { GetClientRect(hwnd_, &rect); });
    reader.join();
    EXPECT_EQ(CRect(rect), CRect(0, 0, 123, 45));

    ASSERT_TRUE(WaitFor([&] { return !wnd_->Of(WM_SIZE).empty(); }));
    // Lets paints still due from showing and resizing happen before they are counted, so that a
    // later one can be put down to the worker's request.
    QCoreApplication::processEvents();
    const size_t paints = wnd_->Of(WM_PAINT).size();
    std::thread painter([&] { EXPECT_TRUE(InvalidateRect(hwnd_, nullptr, TRUE)); });
    painter.join();
    EXPECT_TRUE(WaitFor([&] { return wnd_->Of(WM_PAINT).size() > paints; }));
}

}  // namespace
