#pragma once
// For state that signals nothing (counters, recorded calls, file sizes): checks again and again
// until it holds or a generous deadline passes.
#include <chrono>
#include <thread>

namespace kvtest {

template <class Done>
bool Eventually(Done done, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace kvtest
