#pragma once
// Carries alarm notices from the business manager's notification thread to the alarm event
// window. The callback copies the notice into a bounded queue and wakes the window with one
// posted message per batch; the window takes the notices on the GUI thread. The relay lives
// as long as the process, so a notice that arrives after the window went finds no target and
// is dropped.
#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "Common/Domain/NoticeRecords.h"
#include "Platform/Ui/WinDef.h"

class AlarmNoticeRelay {
public:
    // Notices held while the GUI thread is busy; beyond that the oldest go.
    static constexpr size_t kMaxQueued = 10000;

    static AlarmNoticeRelay& Instance();

    // The window that hears WM_ALARM_NOTIFY; 0 drops every notice from now on.
    void SetTarget(HWND window);
    HWND Target() const { return target_.load(); }

    // The business manager's alarm callback; user is unused.
    static long ProcAlarmNotifyCallback(int code, KvDOMAIN::ClientTriggerInfo& notice, void* user);

    void Push(const KvDOMAIN::ClientTriggerInfo& notice);
    // At most max notices, oldest first; the rest wait for the next message.
    std::vector<KvDOMAIN::ClientTriggerInfo> Take(size_t max);
    size_t Dropped() const { return dropped_.load(); }

private:
    AlarmNoticeRelay() = default;

    std::atomic<HWND> target_{0};
    std::atomic<size_t> dropped_{0};
    std::mutex lock_;
    std::deque<KvDOMAIN::ClientTriggerInfo> queue_;  // guarded by lock_
    bool wakePending_ = false;                       // guarded by lock_
};
