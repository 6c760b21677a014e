/*
 * Passes handle and status pairs from the threads that call Put to a single worker thread, which
 * runs the handler. Put allocates a record and svc frees it, so ownership travels through the
 * queue; Stop frees what is left there. Stop is final: Start and Put return false after it.
 */
#include "plugins/Kelda/Download/DownloadStatusTask.h"

#include <ace/Message_Queue_T.h>
#include <ace/Task_Ex_T.h>

#include <atomic>
#include <mutex>

namespace DOWNLOADSTATUS {
namespace {

// The queue counts its records by their size: 2048 records wait before a caller does.
constexpr std::size_t kRecords = 2048;
constexpr std::size_t kWaterMark = kRecords * sizeof(st_Callback_Result);

}  // namespace

class DownloadStatusTask::Impl : public ACE_Task_Ex<ACE_MT_SYNCH, st_Callback_Result> {
public:
    Impl() {
        // With both marks equal, a caller waiting in Put wakes as soon as one record leaves the
        // full queue.
        msg_queue()->high_water_mark(kWaterMark);
        msg_queue()->low_water_mark(kWaterMark);
    }
    ~Impl() override { Stop(); }

    bool Start(Handler handler) {
        std::lock_guard<std::mutex> guard(state_lock_);
        // A second Start while the thread runs returns true and keeps the first handler.
        if (closed_ || running_) return running_;
        handler_ = std::move(handler);
        if (activate(THR_NEW_LWP | THR_JOINABLE, 1) == -1) return false;
        running_ = true;
        return true;
    }

    bool Put(long handle, int status) {
        if (stop_.load()) return false;
        auto* record = new st_Callback_Result{handle, status};
        if (putq(record) != -1) return true;
        delete record;  // the queue was closed
        return false;
    }

    void Stop() {
        std::lock_guard<std::mutex> guard(state_lock_);
        if (closed_) return;
        closed_ = true;
        stop_.store(true);
        // Wakes the worker and the waiting callers with -1, so that the join can end. The handler
        // must not call Stop, which would wait for its own thread.
        msg_queue()->deactivate();
        if (running_) wait();
        running_ = false;
        // A deactivated queue refuses getq, so it is reopened to free the leftovers; the deadline
        // of now ends the loop once the queue is empty instead of blocking.
        msg_queue()->activate();
        ACE_Time_Value now = ACE_OS::gettimeofday();
        st_Callback_Result* record = nullptr;
        while (getq(record, &now) != -1) delete record;
        msg_queue()->close();
    }

    int svc() override {
        for (;;) {
            st_Callback_Result* record = nullptr;
            if (getq(record) == -1) return 0;
            if (!stop_.load()) handler_(record->handle, record->status);
            delete record;
        }
    }

private:
    std::mutex state_lock_;
    bool closed_ = false;   // guarded by state_lock_
    bool running_ = false;  // guarded by state_lock_
    std::atomic<bool> stop_{false};
    Handler handler_;  // set before the thread starts
};

DownloadStatusTask::DownloadStatusTask() : impl_(std::make_unique<Impl>()) {}

DownloadStatusTask::~DownloadStatusTask() { impl_->Stop(); }

bool DownloadStatusTask::Start(Handler handler) { return impl_->Start(std::move(handler)); }

bool DownloadStatusTask::Put(long handle, int status) { return impl_->Put(handle, status); }

void DownloadStatusTask::Stop() { impl_->Stop(); }

std::size_t DownloadStatusTask::Capacity() { return kRecords; }

}  // namespace DOWNLOADSTATUS
