/*
 * Turns the business manager's callbacks into atomic flags, a locked queue and messages posted to
 * the frame. Reset has to come before Register, which takes the business pointer from this object,
 * and nothing is posted until frame is set. Where a callback stores something, it does so before
 * it posts, so the handler of the message finds the new state. Duplicate-login records do not fit
 * into a message and wait in the queue for TakeReLogin.
 */
#include "Client/Frame/FrameLink.h"

#include "Business/IBusiness.h"
#include "Client/Frame/DlgInit.h"
#include "Platform/Ui/WindowHandle.h"

namespace {

FrameLink* Of(void* user) { return static_cast<FrameLink*>(user); }

}  // namespace

void kvframe::WriteSystemLog(IBusiness* business, const char* description, const char* note) {
    if (!business) return;
    CLocalLogInfo entry;
    entry.nType = 2;
    entry.nLogType = 0;
    entry.szDesc = description;
    entry.szNote = note;
    business->WriteLocalLog(entry);
}

FrameLink& FrameLink::Instance() {
    // Made on first use and kept until the process ends, so the pointer given to the callbacks
    // outlives each frame.
    static FrameLink link;
    return link;
}

void FrameLink::Reset(IBusiness* b) {
    business = b;
    frame = 0;
    initDialog = 0;
    closing = false;
    forcedOffline = false;
    forcedOfflineMinutes = -1;
    linkLost = false;
    addressRefused = false;
    // The other members are atomic; only the queue needs the lock. Clearing it keeps a new frame
    // from getting notices meant for the previous one.
    std::lock_guard<std::mutex> hold(lock_);
    reLogins_.clear();
}

void FrameLink::Register() {
    IBusiness* b = business;
    if (!b) return;
    // Each registration stands alone: one that fails is logged and the next is still tried.
    if (!b->SetProcExceptionCallback(&FrameLink::OnException, this))
        b->WriteDebugLog(KV_LOG_DEBUG, "SetProcExceptionCallback函数调用失败");
    if (!b->SetProcClientUserReLoginCallback(&FrameLink::OnClientUserReLogin, this))
        b->WriteDebugLog(KV_LOG_DEBUG, "SetProcClientUserReLoginCallback函数调用失败");
    if (!b->SetProcForceUserOfflineCallback(&FrameLink::OnForceUserOffline, this))
        b->WriteDebugLog(KV_LOG_DEBUG, "SetProcForceUserOfflineCallback函数调用失败");
    if (!b->SetDataUpdateNotifyCallBack(&FrameLink::OnDataUpdate, this))
        b->WriteDebugLog(KV_LOG_DEBUG, "SetDataUpdateNotifyCallBack函数调用失败");
}

void FrameLink::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    // The handle is read once, so the value tested is the value used even if another thread clears
    // frame in between.
    const HWND window = frame;
    if (window != 0) ::PostMessage(window, message, wParam, lParam);
}

long FrameLink::OnException(int kind, int state, void* user) {
    FrameLink* link = Of(user);
    if (!link || link->closing) return 0;
    IBusiness* b = link->business;
    // Kind 1 is the platform link: state 0 lost, 1 back, 2 address refused. Kind 11 is the alarm
    // link, whose state is handed on as wParam. Other pairs change nothing.
    if (kind == 1 && state == 0) {
        // The start-up window ends first, so that the frame can finish its creation.
        const HWND init = link->initDialog;
        if (init != 0) ::PostMessage(init, WM_INIT_ABORT);
        // After a forced logout the loss is not flagged, logged or posted, so it does not come on
        // top of the forced-offline notice.
        if (link->forcedOffline) return 0;
        link->linkLost = true;
        if (b) {
            b->WriteDebugLog(KV_LOG_DEBUG, "与服务器断开连接,返回值（%d）!", state);
            kvframe::WriteSystemLog(b, "客户端与平台管理中心服务断开连接", "平台连接中断");
        }
        link->Post(WM_PLATFORM_LINK_LOST);
    } else if (kind == 1 && state == 1) {
        // No message goes out when the link returns; the GUI side has to read linkLost to learn of
        // it.
        if (!link->forcedOffline) link->linkLost = false;
    } else if (kind == 1 && state == 2) {
        link->addressRefused = true;
    } else if (kind == 11 && (state == 0 || state == 1) && !link->forcedOffline) {
        link->Post(WM_ALARM_LINK_CHANGED, state);
    }
    return 0;
}

long FrameLink::OnClientUserReLogin(KvDOMAIN::ClientUserReLoginInfo info, void* user) {
    FrameLink* link = Of(user);
    if (!link || link->forcedOffline) return 0;
    {
        // The record is queued before the post, so the handler finds it, and the inner block gives
        // the lock back before the message goes out.
        std::lock_guard<std::mutex> hold(link->lock_);
        link->reLogins_.push_back(info);
    }
    link->Post(WM_DUPLICATE_LOGIN);
    return 0;
}

long FrameLink::OnForceUserOffline(int minutes, int reason, void* user) {
    FrameLink* link = Of(user);
    if (!link || link->closing) return 0;
    if (IBusiness* b = link->business) b->WriteDebugLog(KV_LOG_DEBUG, "用户强制下线,返回值（%d）!", reason);
    // The minutes are stored before the flag, so a thread that sees forcedOffline set also finds
    // the minutes that belong to it.
    link->forcedOfflineMinutes = minutes;
    link->forcedOffline = true;
    link->Post(WM_FORCED_OFFLINE, static_cast<WPARAM>(minutes), static_cast<LPARAM>(reason));
    return 0;
}

long FrameLink::OnDataUpdate(int module, int operation, int dataType, void* user) {
    FrameLink* link = Of(user);
    if (!link || link->closing) return 0;
    if (IBusiness* b = link->business) {
        b->WriteDebugLog(KV_LOG_DEBUG,
                         "收到平台数据更新通知{模块类型:%d}{操作类型:%d}{数据类型:%d}!", module,
                         operation, dataType);
    }
    link->Post(WM_DATA_UPDATED);
    return 0;
}

bool FrameLink::TakeReLogin(KvDOMAIN::ClientUserReLoginInfo& info) {
    // The test and the removal share one lock, so a record is handed out once. Each call takes a
    // single record, and info is left alone when the queue is empty.
    std::lock_guard<std::mutex> hold(lock_);
    if (reLogins_.empty()) return false;
    info = reLogins_.front();
    reLogins_.pop_front();
    return true;
}
