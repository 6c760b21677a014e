/*
 * Brings notices from business threads to the grid on its GUI thread. Each callback gets the
 * holder back from its user value, and all but the play status wrap a copy of their arguments in a
 * closure that Post queues. The first notice in an empty queue posts the wake message, and
 * TakePending hands over everything that has gathered. Play statuses skip the queue and go
 * straight to the task. Without an attached grid, both kinds are dropped.
 */
#include "plugins/Lumet/Grid/LiveViewNotices.h"

#include <string>
#include <utility>

#include "Business/IBusiness.h"
#include "Business/ITalkbackStatusSource.h"
#include "Platform/Ui/WindowHandle.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Grid/RealPlayStatusTask.h"

namespace lumet {
namespace {

constexpr size_t kMaxPending = 4096;

LiveViewNotices* Holder(void* user) { return static_cast<LiveViewNotices*>(user); }

long ProcRealPlayStatusCallback(long playHandle, int status, void* user) {
    if (user != nullptr) Holder(user)->PlayStatus(playHandle, status);
    return 0;
}

long TalkbackStatusCallback(long /*handle*/, int status, void* user) {
    if (user != nullptr)
        Holder(user)->Post([status](CDlgVideoView& grid) { grid.OnTalkbackStatus(status); });
    return 0;
}

long ProcRealPlayGrabCallback(KvDOMAIN::GrabDeviceInfo& info, void* user) {
    // Captured by value, since the closure runs after the callback has returned and the reference
    // may be gone.
    if (user != nullptr)
        Holder(user)->Post([info](CDlgVideoView& grid) { grid.OnGrabNotice(info); });
    return 0;
}

long ProcEmergencyCallback(const char* cameraId, int result, void* user) {
    if (user == nullptr || cameraId == nullptr) return 0;
    // The text is copied now because the pointer need not outlive this call.
    Holder(user)->Post([id = std::string(cameraId), result](CDlgVideoView& grid) {
        grid.OnEmergencyAnswer(id, result);
    });
    return 0;
}

long GPSInfoCallBack(std::string cameraId, std::string gpsText, void* user) {
    if (user == nullptr) return 0;
    Holder(user)->Post([id = std::move(cameraId), text = std::move(gpsText)](CDlgVideoView& grid) {
        grid.OnGpsInfo(id, text);
    });
    return 0;
}

long CommonMsgCallback(int /*kind*/, std::string& text, void* user) {
    if (user == nullptr) return 0;
    Holder(user)->Post([copy = text](CDlgVideoView& grid) { grid.OnCommonMessage(copy); });
    return 0;
}

}  // namespace

LiveViewNotices& LiveViewNotices::Instance() {
    static LiveViewNotices* const holder = new LiveViewNotices;
    return *holder;
}

void LiveViewNotices::Register(IBusiness* business) {
    if (business == nullptr) return;
    void* user = &Instance();
    business->SetProcRealPlayStatusCallback(ProcRealPlayStatusCallback, user);
    // The talkback source may be absent; the other five callbacks are registered all the same.
    if (ITalkbackStatusSource* talkback = TalkbackStatusOf(business))
        talkback->SetTalkbackStatusCallback(TalkbackStatusCallback, user);
    business->SetProcRealPlayGrabCallback(ProcRealPlayGrabCallback, user);
    business->SetProcEmergencyCallback(ProcEmergencyCallback, user);
    business->SetGPSInfoCallBack(GPSInfoCallBack, user);
    business->SetCommonMsgCallback(CommonMsgCallback, user);
}

void LiveViewNotices::Attach(HWND grid, RealPlayStatusTask* task) {
    std::lock_guard<std::mutex> guard(lock_);
    grid_ = grid;
    task_ = task;
    // Whatever is left was queued for an earlier grid and must not run on this one.
    pending_.clear();
}

void LiveViewNotices::Detach(HWND grid) {
    // Declared ahead of the guard, so the dropped closures are destroyed after the lock is
    // released.
    std::deque<Notice> dropped;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A late call for an old window must not cut off the grid that has since attached.
        if (grid_ != grid) return;
        grid_ = 0;
        task_ = nullptr;
        dropped.swap(pending_);
    }
}

std::vector<LiveViewNotices::Notice> LiveViewNotices::TakePending() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<Notice> taken(std::make_move_iterator(pending_.begin()),
                              std::make_move_iterator(pending_.end()));
    // Emptying the queue is also what lets the next Post send a wake message again.
    pending_.clear();
    return taken;
}

// A status is taken only while the task runs, and the task never makes the caller wait.
void LiveViewNotices::PlayStatus(long handle, int status) {
    // Held during the push, so once Detach has returned no caller is still using the task.
    std::lock_guard<std::mutex> guard(lock_);
    if (task_ != nullptr) task_->Push(handle, status);
}

void LiveViewNotices::Post(Notice notice) {
    std::lock_guard<std::mutex> guard(lock_);
    if (grid_ == 0) return;
    // Read before the queue changes: one wake message covers all notices up to the next
    // TakePending.
    const bool wake = pending_.empty();
    // A flood the GUI thread cannot keep up with loses its oldest notices, not the memory.
    if (pending_.size() >= kMaxPending) pending_.pop_front();
    pending_.push_back(std::move(notice));
    if (wake) PostMessage(grid_, kWakeMessage, 0, 0);
}

}  // namespace lumet
