/*
 * Carries status results from Push to a worker thread through an ACE message queue; the worker
 * posts them to the grid window. The queue holds raw pointers, so whoever dequeues a result, or
 * finally fails to queue it, deletes it. lock_ puts Start, Push and Stop in sequence, while the
 * worker reads running_ and grid_ as atomics without the lock. Stop leaves the queue open again,
 * so Start can run the task anew.
 */
#include "plugins/Lumet/Grid/RealPlayStatusTask.h"

#include <ace/Message_Queue_T.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/Task_Ex_T.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/ThreadName.h"

namespace lumet {
namespace {

// The queue's high and low water marks, in bytes.
constexpr size_t kWaterMark = 16384;

}  // namespace

// Named: the task's base class holds it.
namespace real_play_status_task {
struct StatusResult {
    long handle;
    int status;
};
}  // namespace real_play_status_task

class RealPlayStatusTask::Impl
    : public ACE_Task_Ex<ACE_MT_SYNCH, real_play_status_task::StatusResult> {
    using StatusResult = real_play_status_task::StatusResult;

public:
    Impl() {
        msg_queue()->high_water_mark(kWaterMark);
        msg_queue()->low_water_mark(kWaterMark);
    }
    ~Impl() override { Stop(); }

    bool Start(HWND grid) {
        std::lock_guard<std::mutex> guard(lock_);
        if (running_.load()) return true;
        // The window is stored before the thread exists, and a Push waits on lock_ until running_
        // is set, so the worker cannot dequeue a new result while running_ is still false.
        grid_.store(grid);
        if (activate(THR_NEW_LWP | THR_JOINABLE, 1) == -1) return false;
        running_.store(true);
        return true;
    }

    bool Push(long handle, int status) {
        std::lock_guard<std::mutex> guard(lock_);
        if (!running_.load()) return false;
        auto* result = new StatusResult{handle, status};
        if (Put(result)) return true;
        // Full: the oldest status of the same stream makes room (of all, when it has none).
        std::vector<StatusResult*> queued = TakeAll();
        // With A1 B1 A2 queued and B2 arriving, B1 is deleted and A1 A2 B2 go back in that order;
        // the lock keeps other pushes from slipping in between.
        auto oldest = std::find_if(queued.begin(), queued.end(),
                                   [handle](const StatusResult* r) { return r->handle == handle; });
        if (oldest == queued.end()) oldest = queued.begin();
        if (oldest != queued.end()) {
            delete *oldest;
            queued.erase(oldest);
        }
        queued.push_back(result);
        for (StatusResult* r : queued)
            if (!Put(r)) delete r;
        return true;
    }

    // Clearing running_ first keeps the worker from posting further results, deactivate() fails
    // its getq, and wait() joins it. The worker never takes lock_, so joining under the lock
    // cannot deadlock.
    void Stop() {
        std::lock_guard<std::mutex> guard(lock_);
        const bool running = running_.exchange(false);
        msg_queue()->deactivate();
        if (running) wait();
        // A deactivated queue refuses getq too, so it is reactivated before TakeAll can empty it.
        msg_queue()->activate();
        for (StatusResult* r : TakeAll()) delete r;
    }

    bool IsRunning() const { return running_.load(); }

    int svc() override {
        NameThisThread("lu-status");
        for (;;) {
            StatusResult* result = nullptr;
            if (getq(result) == -1) return 0;  // deactivated: the task stops
            if (running_.load()) PostMessage(grid_.load(), kStatusMessage,
                                             static_cast<WPARAM>(result->handle),
                                             static_cast<LPARAM>(result->status));
            delete result;
        }
    }

private:
    // The deadline is the current time, so a full queue fails at once instead of blocking.
    bool Put(StatusResult* result) {
        ACE_Time_Value now = ACE_OS::gettimeofday();
        return putq(result, &now) != -1;
    }
    std::vector<StatusResult*> TakeAll() {
        std::vector<StatusResult*> taken;
        ACE_Time_Value now = ACE_OS::gettimeofday();
        StatusResult* r = nullptr;
        while (getq(r, &now) != -1) taken.push_back(r);
        return taken;
    }

    std::mutex lock_;  // orders pushes against start and stop
    std::atomic<bool> running_{false};
    std::atomic<HWND> grid_{0};
};

RealPlayStatusTask::RealPlayStatusTask() : impl_(std::make_unique<Impl>()) {}
RealPlayStatusTask::~RealPlayStatusTask() = default;
bool RealPlayStatusTask::Start(HWND grid) { return impl_->Start(grid); }
bool RealPlayStatusTask::IsRunning() const { return impl_->IsRunning(); }
bool RealPlayStatusTask::Push(long handle, int status) { return impl_->Push(handle, status); }
void RealPlayStatusTask::Stop() { impl_->Stop(); }

}  // namespace lumet
