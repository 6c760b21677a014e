#pragma once
// The state word of a channel's state machine. Its worker moves from the state it read;
// the net media layer's threads and the caller signal a new state that wins over every state
// but the final ones, which stay once reached. A worker with nothing to do in a state sleeps
// until the state changes, instead of polling it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class ChannelState {
public:
    ChannelState(int initial, int finalState, int otherFinalState)
        : value(initial), final1(finalState), final2(otherFinalState) {}
    ChannelState(const ChannelState&) = delete;
    ChannelState& operator=(const ChannelState&) = delete;

    int Load() const { return value.load(); }
    void Store(int state) {
        value.store(state);
        Changed();
    }
    // The worker's move; a state another thread set meanwhile stays.
    bool Advance(int from, int to) {
        if (!value.compare_exchange_strong(from, to)) return false;
        Changed();
        return true;
    }
    void Signal(int next) {
        int current = value.load();
        while (current != final1 && current != final2) {
            if (value.compare_exchange_weak(current, next)) {
                Changed();
                return;
            }
        }
    }

    // The worker only: the state, read as the mark that WaitForChange waits past.
    int Take() {
        std::lock_guard<std::mutex> guard(lock);
        seen = changes;
        return value.load();
    }
    // The worker only: sleeps until the state changed after the last Take.
    void WaitForChange() {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return changes != seen; });
    }
    // The same, or until `limit` has passed (a state that waits out a time).
    void WaitForChange(std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, limit, [this] { return changes != seen; });
    }

private:
    // Counted under the lock, so that a change between the worker's Take and its wait is seen.
    void Changed() {
        {
            std::lock_guard<std::mutex> guard(lock);
            ++changes;
        }
        changed.notify_all();
    }

    std::atomic<int> value;
    const int final1;
    const int final2;
    std::mutex lock;
    std::condition_variable changed;
    uint64_t changes = 0;  // guarded by lock
    uint64_t seen = 0;     // guarded by lock
};
