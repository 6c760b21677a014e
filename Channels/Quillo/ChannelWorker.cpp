#include "Channels/Quillo/ChannelWorker.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <system_error>

#include "Platform/Win/ThreadName.h"

namespace {
// Above the process's other threads, as the time-critical priority is within its class; a
// real-time policy would put the polling workers above the players they wait for.
constexpr int kWorkerNice = -10;
}  // namespace

bool StartChannelWorker(std::thread& thread, const char* name, std::function<void()> body) {
    try {
        thread = std::thread([name, body = std::move(body)] {
            NameThisThread(name);
            // Refused to an unprivileged process: the worker then runs at the normal priority.
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
            body();
        });
    } catch (const std::system_error&) {
        return false;
    }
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

void ChannelWorkerPause() { std::this_thread::sleep_for(kChannelWorkerPoll); }
