// A channel's worker sleeps in a state until another thread changes it: no change is lost,
// whether it comes before the worker's wait or during it, and a final state stays.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Channels/Quillo/ChannelState.h"

namespace channel_state_test {

enum { kOpen, kPlaying, kError, kClosing, kGone };

TEST(ChannelState, AChangeBetweenTheWorkersReadAndItsWaitEndsTheWait) {
    struct Case {
        const char* what;
        void (*change)(ChannelState&);
        int after;
    };
    const Case cases[] = {
        {"signalled", [](ChannelState& s) { s.Signal(kError); }, kError},
        {"advanced", [](ChannelState& s) { s.Advance(kOpen, kPlaying); }, kPlaying},
        {"stored", [](ChannelState& s) { s.Store(kClosing); }, kClosing},
        // The same value again is still a change the worker has to look at.
        {"stored as it was", [](ChannelState& s) { s.Store(kOpen); }, kOpen},
    };
    for (const Case& c : cases) {
        ChannelState state(kOpen, kClosing, kGone);
        ASSERT_EQ(state.Take(), kOpen) << c.what;
        c.change(state);
        state.WaitForChange();  // returns at once: the change came after the read
        EXPECT_EQ(state.Take(), c.after) << c.what;
    }
}

TEST(ChannelState, AWaitingWorkerWakesForAnotherThreadsSignal) {
    ChannelState state(kOpen, kClosing, kGone);
    std::atomic<bool> waiting{false};
    std::atomic<int> seen{-1};
    std::thread worker([&] {
        int current = state.Take();
        waiting.store(true);
        while (current == kOpen) {
            state.WaitForChange();
            current = state.Take();
        }
        seen.store(current);
    });
    while (!waiting.load()) std::this_thread::yield();
    state.Signal(kError);
    worker.join();
    EXPECT_EQ(seen.load(), kError);
}

TEST(ChannelState, AFinalStateStaysWhateverComesAfterIt) {
    for (const int final : {kClosing, kGone}) {
        ChannelState state(kOpen, kClosing, kGone);
        state.Store(final);
        state.Signal(kError);
        EXPECT_FALSE(state.Advance(kOpen, kPlaying));
        EXPECT_EQ(state.Load(), final);
    }
}

}  // namespace channel_state_test
