#pragma once
// The state word of a channel's state machine. Its worker moves from the state it read;
// the net media layer's threads and the caller signal a new state that wins over every state
// but the final ones, which stay once reached.
#include <atomic>

class ChannelState {
public:
    ChannelState(int initial, int finalState, int otherFinalState)
        : value(initial), final1(finalState), final2(otherFinalState) {}
    ChannelState(const ChannelState&) = delete;
    ChannelState& operator=(const ChannelState&) = delete;

    int Load() const { return value.load(); }
    void Store(int state) { value.store(state); }
    // The worker's move; a state another thread set meanwhile stays.
    bool Advance(int from, int to) { return value.compare_exchange_strong(from, to); }
    void Signal(int next) {
        int current = value.load();
        while (current != final1 && current != final2 &&
               !value.compare_exchange_weak(current, next)) {
        }
    }

private:
    std::atomic<int> value;
    const int final1;
    const int final2;
};
