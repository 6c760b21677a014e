/*
 * Carries stream statuses from any posting thread to the notifier on one worker thread. PostStatus
 * allocates a record and queues it, svc takes records out, calls the notifier and frees them, and
 * Stop ends the thread and frees the rest. Whoever holds a record last deletes it.
 */
#include "Channels/Tessel/StreamStatusProcTask.h"

#include <ace/Message_Queue_T.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/Task_Ex_T.h>

#include <mutex>

#include "Channels/Tessel/INetMediaNotifier.h"
#include "Channels/Tessel/StreamInfo.h"
#include "Platform/Win/ThreadName.h"

namespace {
constexpr size_t kWaterMark = 0x4000;
}

class CStreamStatusProcTask::Task : public ACE_Task_Ex<ACE_MT_SYNCH, STREAM_INFO> {
public:
    int svc() override {
        NameThisThread("te-status");
        for (;;) {
            STREAM_INFO* info = nullptr;
            if (getq(info) == -1) return 0;  // the queue was closed
            if (stop_.load()) {
                delete info;
                return 0;
            }
            // The pointer is loaded once per record, so the check and the call use the same
            // notifier. With none set the status is dropped.
            if (INetMediaNotifier* notifier = notifier_.load()) {
                notifier->OnVideoStatusNotify(info->status, info->handle, info->value);
            }
            delete info;
        }
    }

    std::atomic<bool> stop_{true};
    std::atomic<INetMediaNotifier*> notifier_{nullptr};
    std::mutex stateLock_;  // orders Start against Stop
    bool started_ = false;  // guarded by stateLock_
};

CStreamStatusProcTask::CStreamStatusProcTask() : task_(std::make_unique<Task>()) {}

CStreamStatusProcTask::~CStreamStatusProcTask() { Stop(); }

int CStreamStatusProcTask::Start() {
    std::lock_guard<std::mutex> guard(task_->stateLock_);
    if (task_->started_) return -1;
    task_->msg_queue()->high_water_mark(kWaterMark);
    // With both marks equal, a blocked poster resumes as soon as the queue falls back to the mark.
    task_->msg_queue()->low_water_mark(kWaterMark);
    if (task_->activate(THR_NEW_LWP | THR_JOINABLE, 1) == -1) return -1;
    task_->started_ = true;
    task_->stop_.store(false);
    return 0;
}

void CStreamStatusProcTask::SetNotifier(INetMediaNotifier* notifier) {
    task_->notifier_.store(notifier);
}

bool CStreamStatusProcTask::PostStatus(int status, long handle, int value) {
    auto* info = new STREAM_INFO{status, handle, value};
    // A failed putq leaves the record with the caller, so it is freed here.
    if (task_->putq(info) == -1) {
        delete info;
        return false;
    }
    return true;
}

void CStreamStatusProcTask::Stop() {
    std::lock_guard<std::mutex> guard(task_->stateLock_);
    task_->stop_.store(true);
    // Deactivating wakes a getq or putq that is blocked, which then returns -1; without it wait
    // could hang on an idle thread.
    task_->msg_queue()->deactivate();
    if (task_->started_) task_->wait();
    task_->started_ = false;
    // What the thread left behind: taken without waiting, then the queue closes for good.
    task_->msg_queue()->activate();
    // ACE takes queue timeouts as absolute times, so the current time means getq returns at once
    // when the queue is empty.
    ACE_Time_Value now = ACE_OS::gettimeofday();
    STREAM_INFO* info = nullptr;
    while (task_->getq(info, &now) != -1) delete info;
    task_->msg_queue()->close();
}
