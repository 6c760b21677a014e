#pragma once
// The main frame's side of the business manager's notices. The callbacks run on business
// threads: they read and write only this state and post window messages to the frame's
// handle, so that no window is touched there and a notice after the frame has gone finds
// nothing. One per process, as the frame is.
#include <atomic>
#include <deque>
#include <mutex>

#include "Client/Alarm/AlarmMessages.h"
#include "Common/Domain/NoticeRecords.h"
#include "Platform/Ui/WinDef.h"
#include "Platform/Ui/WinMessages.h"

class IBusiness;

constexpr UINT WM_PLATFORM_LINK_LOST = WM_USER + 1500;
constexpr UINT WM_DUPLICATE_LOGIN = WM_USER + 1501;
constexpr UINT WM_ALARM_LINK_CHANGED = WM_USER + 1505;  // wParam 0 lost, 1 back
constexpr UINT WM_FORCED_OFFLINE = WM_USER + 1600;
constexpr UINT WM_DATA_UPDATED = WM_USER + 1601;

namespace kvframe {
// A system-log entry (type 2, no operation value); nothing without a business manager.
void WriteSystemLog(IBusiness* business, const char* description, const char* note);
}  // namespace kvframe

struct FrameLink {
    static FrameLink& Instance();

    // A fresh state for a new frame.
    void Reset(IBusiness* business);
    // Registers the four callbacks; the registration-failure texts go to the debug log.
    void Register();

    static long OnException(int kind, int state, void* user);
    static long OnClientUserReLogin(KvDOMAIN::ClientUserReLoginInfo info, void* user);
    static long OnForceUserOffline(int minutes, int reason, void* user);
    static long OnDataUpdate(int module, int operation, int dataType, void* user);

    // The oldest queued duplicate-login notice; false when none.
    bool TakeReLogin(KvDOMAIN::ClientUserReLoginInfo& info);

    std::atomic<IBusiness*> business{nullptr};
    std::atomic<HWND> frame{0};
    std::atomic<HWND> initDialog{0};
    std::atomic<bool> closing{false};
    std::atomic<bool> forcedOffline{false};
    std::atomic<int> forcedOfflineMinutes{-1};
    std::atomic<bool> linkLost{false};
    std::atomic<bool> addressRefused{false};

private:
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    std::mutex lock_;
    std::deque<KvDOMAIN::ClientUserReLoginInfo> reLogins_;  // guarded by lock_
};
