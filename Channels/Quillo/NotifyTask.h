#pragma once
// What the two notification tasks share: a one-thread ACE task over a queue of record pointers
// with water marks of 0x4000 bytes, handing each record to its deliverer in queue order.
// Private to the library: only the tasks' sources include it (ACE stays out of the headers).
#include <ace/Message_Queue_T.h>
#include <ace/OS_NS_sys_time.h>
#include <ace/Task_Ex_T.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "Platform/Win/ThreadName.h"

namespace quillo {

constexpr size_t kNotifyWaterMark = 0x4000;

template <typename Record>
class NotifyTask : public ACE_Task_Ex<ACE_MT_SYNCH, Record> {
public:
    using Deliver = std::function<void(const Record&)>;

    explicit NotifyTask(Deliver deliver) : deliver_(std::move(deliver)) {
        this->msg_queue()->high_water_mark(kNotifyWaterMark);
        this->msg_queue()->low_water_mark(kNotifyWaterMark);
    }
    ~NotifyTask() override { Close(); }

    // Starts the one thread; records queued before wait for it. False when it cannot start;
    // true when it runs already.
    bool Start() {
        std::lock_guard<std::mutex> guard(stateLock_);
        if (closed_) return false;
        if (!stopped_.load()) return true;
        if (this->activate(THR_NEW_LWP | THR_JOINABLE, 1) == -1) return false;
        stopped_.store(false);
        return true;
    }
    bool IsStopped() const { return stopped_.load(); }

    // Queues at the tail. wait: blocks while the queue is full; otherwise false at once when
    // it is full. A closed task takes nothing (the record is freed).
    bool Push(Record* record, bool wait) {
        ACE_Time_Value now = ACE_OS::gettimeofday();
        if (this->putq(record, wait ? nullptr : &now) != -1) return true;
        if (!wait && errno == EWOULDBLOCK) return false;
        delete record;
        return true;
    }

    // Everything queued now, oldest first, without waiting.
    std::vector<Record*> TakeAll() {
        std::vector<Record*> taken;
        ACE_Time_Value now = ACE_OS::gettimeofday();
        Record* record = nullptr;
        while (this->getq(record, &now) != -1) taken.push_back(record);
        return taken;
    }

    // For good: the thread ends and is joined; what is still queued is freed undelivered.
    void Close() {
        std::lock_guard<std::mutex> guard(stateLock_);
        if (closed_) return;
        closed_ = true;
        const bool running = !stopped_.exchange(true);
        this->msg_queue()->deactivate();
        if (running) this->wait();
        this->msg_queue()->activate();
        for (Record* record : TakeAll()) delete record;
        this->msg_queue()->close();
    }

    int svc() override {
        NameThisThread("qu-notify");
        for (;;) {
            Record* record = nullptr;
            if (this->getq(record) == -1) return 0;  // the queue was closed
            if (!stopped_.load()) deliver_(*record);
            delete record;
        }
    }

private:
    Deliver deliver_;
    std::atomic<bool> stopped_{true};
    std::mutex stateLock_;  // orders Start against Close
    bool closed_ = false;   // guarded by stateLock_
};

}  // namespace quillo
