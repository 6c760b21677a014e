#include "plugins/Panox/Strategy/DecStrategySyncTask.h"

#include <ace/Message_Queue_T.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/Task_Ex_T.h>

#include <atomic>
#include <mutex>

namespace DECSTRATEGYSYNC {
namespace {
constexpr size_t kWaterMark = 16384;
}

class DecStrategySyncTask::Task : public ACE_Task_Ex<ACE_MT_SYNCH, KvDOMAIN::DecStrategySyncInfo> {
public:
    int svc() override {
        for (;;) {
            KvDOMAIN::DecStrategySyncInfo* notice = nullptr;
            if (getq(notice) == -1) return 0;  // the queue was closed
            std::unique_ptr<KvDOMAIN::DecStrategySyncInfo> owned(notice);
            if (stop_.load()) return 0;
            if (owned != nullptr && handler_) handler_(*owned);
        }
    }

    std::atomic<bool> stop_{true};
    Handler handler_;       // set before the thread starts, cleared after it ended
    std::mutex stateLock_;  // orders Start against Stop
    bool started_ = false;  // guarded by stateLock_
};

DecStrategySyncTask& DecStrategySyncTask::GetInstance() {
    static DecStrategySyncTask task;
    return task;
}

// Until started the queue refuses, so no notice waits for a thread that is not there.
DecStrategySyncTask::DecStrategySyncTask() : task_(std::make_unique<Task>()) {
    task_->msg_queue()->deactivate();
}

DecStrategySyncTask::~DecStrategySyncTask() { Stop(); }

int DecStrategySyncTask::Start(Handler handler) {
    std::lock_guard<std::mutex> guard(task_->stateLock_);
    if (task_->started_) return -1;
    task_->msg_queue()->activate();
    task_->msg_queue()->high_water_mark(kWaterMark);
    task_->msg_queue()->low_water_mark(kWaterMark);
    task_->handler_ = std::move(handler);
    task_->stop_.store(false);
    if (task_->activate(THR_NEW_LWP | THR_JOINABLE, 1) == -1) {
        task_->stop_.store(true);
        task_->handler_ = nullptr;
        return -1;
    }
    task_->started_ = true;
    return 0;
}

bool DecStrategySyncTask::IsRunning() const { return !task_->stop_.load(); }

// A deactivated queue refuses and can be opened again by the next Start; what it held is
// dropped here, not handled.
void DecStrategySyncTask::Stop() {
    std::lock_guard<std::mutex> guard(task_->stateLock_);
    task_->stop_.store(true);
    task_->msg_queue()->deactivate();
    if (task_->started_) task_->wait();
    task_->started_ = false;
    task_->handler_ = nullptr;
    task_->msg_queue()->activate();
    ACE_Time_Value now = ACE_OS::gettimeofday();
    KvDOMAIN::DecStrategySyncInfo* left = nullptr;
    while (task_->getq(left, &now) != -1) delete left;
    task_->msg_queue()->deactivate();
}

bool DecStrategySyncTask::Put(const std::vector<KvDOMAIN::DecStrategySyncInfo>& notices) {
    for (const KvDOMAIN::DecStrategySyncInfo& notice : notices) {
        auto* copy = new KvDOMAIN::DecStrategySyncInfo(notice);
        if (task_->putq(copy) == -1) {
            delete copy;
            return false;
        }
    }
    return true;
}

}  // namespace DECSTRATEGYSYNC
