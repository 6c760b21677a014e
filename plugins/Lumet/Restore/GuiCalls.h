#pragma once
// Window work that a worker thread hands to the GUI thread and waits for: the worker never
// touches a window, and it stops waiting as soon as it is told to stop, so the GUI thread may
// stop a worker that is waiting for it. Made, woken and destroyed on the GUI thread; work
// still queued when it goes is dropped.
#include <condition_variable>
#include <functional>
#include <mutex>

#include "DeviceTree/Tree/GuiQueue.h"

namespace lumet {

class GuiCalls {
public:
    GuiCalls() = default;
    GuiCalls(const GuiCalls&) = delete;
    GuiCalls& operator=(const GuiCalls&) = delete;

    // Runs work on the GUI thread (at once when called there) and gives its answer; false,
    // with the answer unset, when stopped() turned true first.
    bool Call(const std::function<bool()>& work, const std::function<bool()>& stopped,
              bool* answer);
    // Waiting callers look at their stop condition again; call it after setting one.
    void Wake();
    // Waits up to ms or until stopped() is true; true when stopped.
    bool WaitStopped(int ms, const std::function<bool()>& stopped);

private:
    struct Pending {
        bool done = false;
        bool answer = false;
        bool abandoned = false;
    };

    std::mutex lock_;
    std::condition_variable changed_;
    CGuiQueue queue_;
};

}  // namespace lumet
