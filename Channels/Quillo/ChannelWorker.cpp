#include "Channels/Quillo/ChannelWorker.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <system_error>

bool StartChannelWorker(std::thread& thread, std::function<void()> body) {
    try {
        thread = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    // The time-critical priority needs a real-time policy, which an unprivileged process is
    // refused; the worker then runs at the normal priority.
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_RR);
    pthread_setschedparam(thread.native_handle(), SCHED_RR, &param);
    return true;
}

void JoinChannelWorker(std::thread& thread) {
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id()) {
        thread.detach();
        return;
    }
    thread.join();
}

void ChannelWorkerPause() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }
