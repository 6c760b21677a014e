/*
 * Hands notices from one thread to another under one lock, with a flag that allows a single
 * unanswered wake-up. Push queues a notice and posts only when the flag is clear; Take empties
 * part of the queue and keeps the flag set while notices remain. SetTarget comes first, since Push
 * drops notices without a window.
 */
#include "Client/Alarm/AlarmNoticeRelay.h"

#include "Client/Alarm/AlarmMessages.h"
#include "Platform/Ui/WindowHandle.h"

AlarmNoticeRelay& AlarmNoticeRelay::Instance() {
    static AlarmNoticeRelay relay;
    return relay;
}

void AlarmNoticeRelay::SetTarget(HWND window) {
    std::lock_guard<std::mutex> guard(lock_);
    target_ = window;
    if (window == 0) queue_.clear();
    // A new window has had no wake-up yet, so the next Push must post one.
    wakePending_ = false;
}

long AlarmNoticeRelay::ProcAlarmNotifyCallback(int /*code*/, KvDOMAIN::ClientTriggerInfo& notice,
                                               void* /*user*/) {
    Instance().Push(notice);
    return 0;
}

void AlarmNoticeRelay::Push(const KvDOMAIN::ClientTriggerInfo& notice) {
    HWND target = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        target = target_.load();
        if (target == 0) {
            ++dropped_;
            return;
        }
        queue_.push_back(notice);
        if (queue_.size() > kMaxQueued) {
            queue_.pop_front();
            ++dropped_;
        }
        if (wakePending_) return;
        wakePending_ = true;
    }
    // Posting takes no lock the GUI thread holds; a target gone meanwhile drops the wake-up.
    if (!PostMessage(target, WM_ALARM_NOTIFY, 0, 0)) {
        // The notice stays queued; clearing the flag lets the next Push try again.
        std::lock_guard<std::mutex> guard(lock_);
        wakePending_ = false;
    }
}

std::vector<KvDOMAIN::ClientTriggerInfo> AlarmNoticeRelay::Take(size_t max) {
    std::vector<KvDOMAIN::ClientTriggerInfo> out;
    HWND target = 0;
    bool more = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        while (!queue_.empty() && out.size() < max) {
            out.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        more = !queue_.empty();
        // With 250 notices and max 100, three calls return 100, 100 and 50, and the flag clears at
        // the third.
        wakePending_ = more;
        target = target_.load();
    }
    // What is left is taken at the next message, after the events queued meanwhile.
    if (more && target != 0) PostMessage(target, WM_ALARM_NOTIFY, 0, 0);
    return out;
}
