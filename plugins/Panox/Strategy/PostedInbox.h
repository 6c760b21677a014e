#pragma once
// Copies that worker threads hand to a window: queued under the inbox's lock, the first one
// that finds the inbox empty posts the window one wake-up message, and the GUI thread takes
// everything waiting at once, so that a burst is applied in one turn and painted once. Shared
// with the workers' handlers, which may still hold it after the window went.
#include <deque>
#include <mutex>
#include <utility>

#include "Platform/Ui/WindowHandle.h"

namespace panox {

template <class T>
struct PostedInbox {
    std::mutex lock;
    std::deque<T> waiting;  // guarded by lock
    HWND window = 0;        // guarded by lock; 0 once the window went
    UINT message = 0;       // the wake-up, set with the window

    // With lock held: nothing once the window went.
    void Post(T copy) {
        if (window == 0) return;
        waiting.push_back(std::move(copy));
        if (waiting.size() == 1) ::PostMessage(window, message, 0, 0);
    }
    // GUI thread: what waits, in the order it came.
    std::deque<T> Take() {
        std::deque<T> taken;
        std::lock_guard<std::mutex> hold(lock);
        taken.swap(waiting);
        return taken;
    }
    // GUI thread, as the window goes: what waits is dropped and nothing more is kept.
    void Close() {
        std::lock_guard<std::mutex> hold(lock);
        window = 0;
        waiting.clear();
    }
};

}  // namespace panox
