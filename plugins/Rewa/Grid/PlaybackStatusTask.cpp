/*
 * Carries playback statuses from the business callback to the grid's window through a queue and
 * one worker thread. Put numbers each status and queues it, svc takes it out, and Deliver looks up
 * the grid's id and posts the message. Grids are known by id, so a late status for a closed grid
 * is dropped. Start must have run, or Put refuses the record.
 */
#include "plugins/Rewa/Grid/PlaybackStatusTask.h"

#include <ace/Task_Ex_T.h>

#include <atomic>
#include <map>
#include <mutex>

#include "Platform/Ui/WindowHandle.h"

namespace PLAYBACKSTATUS {
namespace {

constexpr size_t kWaterMark = 16384;

std::atomic<uint32_t>& Sequence() {
    static std::atomic<uint32_t> sequence{0};
    return sequence;
}

// The status goes through uint32_t first; otherwise the sign bits of a negative status would
// overwrite the sequence. Status -1 with sequence 7 becomes 0x00000007FFFFFFFF.
LPARAM Pack(int status, uint32_t sequence) {
    return static_cast<LPARAM>((static_cast<uint64_t>(sequence) << 32) |
                               static_cast<uint32_t>(status));
}

}  // namespace

class PlaybackStatusTask::Impl : public ACE_Task_Ex<ACE_MT_SYNCH, st_Callback_Result> {
public:
    Impl() {
        msg_queue()->high_water_mark(kWaterMark);
        msg_queue()->low_water_mark(kWaterMark);
    }
    ~Impl() override { Stop(); }

    bool Start() {
        std::lock_guard<std::mutex> guard(state_);
        if (!stopped_.load()) return true;
        // The queue must be active before the worker starts, as getq fails on a deactivated one
        // and svc would return at once. stopped_ is cleared last, so Put refuses records until the
        // thread has been launched.
        msg_queue()->activate();
        if (activate(THR_NEW_LWP | THR_JOINABLE, 1) == -1) return false;
        stopped_.store(false);
        return true;
    }

    void Stop() {
        std::lock_guard<std::mutex> guard(state_);
        if (stopped_.exchange(true)) return;
        msg_queue()->deactivate();  // wakes the worker and any waiting Put
        wait();
        // getq works only on an active queue, so it is opened again to free what the worker left.
        // Passing the current time as deadline makes getq return -1 on an empty queue instead of
        // waiting.
        msg_queue()->activate();
        ACE_Time_Value now = ACE_OS::gettimeofday();
        st_Callback_Result* record = nullptr;
        while (getq(record, &now) != -1) delete record;
        msg_queue()->deactivate();
    }

    // Takes ownership of the record: it is deleted here on failure, otherwise by svc or by the
    // drain in Stop.
    bool Put(st_Callback_Result* record) {
        if (stopped_.load() || putq(record) == -1) {
            delete record;
            return false;
        }
        return true;
    }

    int svc() override {
        for (;;) {
            st_Callback_Result* record = nullptr;
            if (getq(record) == -1) return 0;
            if (!stopped_.load()) Deliver(*record);
            delete record;
        }
    }

    intptr_t AddView(HWND grid) {
        std::lock_guard<std::mutex> guard(views_lock_);
        // Ids count up from 1 and are not given out again, so an old id cannot reach a newer grid.
        views_[++last_view_] = grid;
        return last_view_;
    }
    void ForgetView(intptr_t id) {
        std::lock_guard<std::mutex> guard(views_lock_);
        views_.erase(id);
    }
    HWND FindView(intptr_t id) {
        std::lock_guard<std::mutex> guard(views_lock_);
        auto it = views_.find(id);
        return it == views_.end() ? 0 : it->second;
    }

    std::atomic<bool> stopped_{true};

private:
    // A window that went meanwhile takes nothing: the handle finds nothing.
    void Deliver(const st_Callback_Result& r) {
        const HWND grid = FindView(r.view);
        if (grid != 0)
            ::PostMessage(grid, WM_PLAYBACK_STATUS, static_cast<WPARAM>(r.playHandle),
                          Pack(r.status, r.sequence));
    }

    std::mutex state_;  // orders Start against Stop
    std::mutex views_lock_;
    std::map<intptr_t, HWND> views_;  // guarded by views_lock_
    intptr_t last_view_ = 0;          // guarded by views_lock_
};

PlaybackStatusTask::PlaybackStatusTask() : impl_(std::make_unique<Impl>()) {}
PlaybackStatusTask::~PlaybackStatusTask() = default;

PlaybackStatusTask* PlaybackStatusTask::GetInstance() {
    static PlaybackStatusTask task;
    return &task;
}

intptr_t PlaybackStatusTask::SetView(HWND grid) { return impl_->AddView(grid); }
void PlaybackStatusTask::ForgetView(intptr_t id) { impl_->ForgetView(id); }
bool PlaybackStatusTask::Start() { return impl_->Start(); }
void PlaybackStatusTask::Stop() { impl_->Stop(); }
bool PlaybackStatusTask::IsStopped() const { return impl_->stopped_.load(); }

bool PlaybackStatusTask::Put(long playHandle, int status, intptr_t view) {
    if (impl_->FindView(view) == 0) return false;
    auto* record = new st_Callback_Result{playHandle, status, ++Sequence(), view};
    return impl_->Put(record);
}

uint32_t PlaybackStatusTask::CurrentSequence() { return Sequence().load(); }

}  // namespace PLAYBACKSTATUS
