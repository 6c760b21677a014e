/*
 * Turns each call into a lookup of the matching export and a call through the pointer found,
 * passing along the handle that InitPlugIn stored. Load comes first, since without a module each
 * lookup gives null, and handle_ stays 0 until InitPlugIn succeeds. The open, visible, destroyed
 * and uninitialised flags are kept here from the calls made, so reading them never enters the
 * module.
 */
#include "Client/Host/PlugIn.h"

#include <dlfcn.h>

#include "Client/Alarm/AlarmPopupInfo.h"

template <typename F>
F CPlugIn::Find(const char* name) const {
    // dlsym can take a null handle as the default search scope and find a function of the same
    // name in the program itself.
    if (module_ == nullptr)
        return nullptr;
    return reinterpret_cast<F>(dlsym(module_, name));
}

bool CPlugIn::Load(const std::string& path) {
    path_ = path;
    // RTLD_NOW makes a module with unresolved functions fail here instead of at a later call;
    // RTLD_LOCAL keeps its symbols from being used to resolve other libraries.
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return module_ != nullptr;
}

int CPlugIn::GetPlugInId() {
    if (id_ != 0)
        return id_;
    auto f = Find<PlugInExport::GetPlugInIdFn>(PlugInExport::kGetPlugInId);
    if (f == nullptr)
        return 0;
    // An export giving 66537 (0x103E9) yields 1001. If the low 16 bits are 0, nothing counts as
    // cached and the next call asks the module again.
    id_ = f() & 0xFFFF;
    return id_;
}

int CPlugIn::InitPlugIn(IBusiness* business, IUIManager* host) {
    if (module_ == nullptr)
        return -5;
    auto f = Find<PlugInExport::InitPlugInFn>(PlugInExport::kInitPlugIn);
    if (f == nullptr)
        return -1;
    const int result = f(business, host);
    // handle_ keeps its 0 on refusal, and by that the manager later knows to leave out
    // UnInitPlugIn.
    if (result <= 0)
        return kPlugInBadHandle;
    handle_ = result;
    return result;
}

int CPlugIn::UnInitPlugIn() {
    auto f = Find<PlugInExport::UnInitPlugInFn>(PlugInExport::kUnInitPlugIn);
    if (f == nullptr)
        return kPlugInBadHandle;
    uninitialised_ = true;
    return f(handle_);
}

void CPlugIn::GetPlugInName(std::string& text) {
    if (auto f = Find<PlugInExport::GetTextFn>(PlugInExport::kGetPlugInName))
        f(text);
}

void CPlugIn::GetPlugInComment(std::string& text) {
    if (auto f = Find<PlugInExport::GetTextFn>(PlugInExport::kGetPlugInComment))
        f(text);
}

void CPlugIn::GetPlugInSubComment(std::string& text) {
    if (auto f = Find<PlugInExport::GetTextFn>(PlugInExport::kGetPlugInSubComment))
        f(text);
}

int CPlugIn::GetPanelBitMapId() {
    auto f = Find<PlugInExport::GetBitmapIdFn>(PlugInExport::kGetPanelBitMapId);
    return f == nullptr ? 0 : f();
}

int CPlugIn::GetNavigationBitMapId() {
    auto f = Find<PlugInExport::GetBitmapIdFn>(PlugInExport::kGetNavigationBitMapId);
    return f == nullptr ? 0 : f();
}

int CPlugIn::GetMenuBitmapId() {
    auto f = Find<PlugInExport::GetBitmapIdFn>(PlugInExport::kGetMenuBitmapId);
    return f == nullptr ? 0 : f();
}

int CPlugIn::CreateWnd(HWND parent, int left, int top, int right, int bottom, bool show) {
    // A module that is not loaded gives -1, which sets it apart from a loaded one that lacks the
    // export and gives 0.
    if (module_ == nullptr)
        return -1;
    auto f = Find<PlugInExport::CreateWndFn>(PlugInExport::kCreateWnd);
    return f == nullptr ? 0 : f(handle_, parent, left, top, right, bottom, show);
}

int CPlugIn::DestroyWnd() {
    auto f = Find<PlugInExport::DestroyWndFn>(PlugInExport::kDestroyWnd);
    if (f == nullptr)
        return kPlugInBadHandle;
    // The flags change before the call and whatever it returns, so DestroyAllWindows does not call
    // this module a second time.
    open_ = visible_ = false;
    windowDestroyed_ = true;
    return f(handle_);
}

int CPlugIn::OpenWnd(int mode) {
    auto f = Find<PlugInExport::OpenWndFn>(PlugInExport::kOpenWnd);
    if (f == nullptr)
        return kPlugInBadHandle;
    const int result = f(handle_, mode);
    // Only a 0 from the module changes the flags; after a refusal they keep their earlier values.
    if (result == 0)
        open_ = visible_ = true;
    return result;
}

int CPlugIn::CloseWnd() {
    auto f = Find<PlugInExport::CloseWndFn>(PlugInExport::kCloseWnd);
    if (f == nullptr)
        return kPlugInBadHandle;
    const int result = f(handle_);
    if (result == 0)
        open_ = visible_ = false;
    return result;
}

void CPlugIn::ShowWindow(bool show) {
    auto f = Find<PlugInExport::ShowWindowFn>(PlugInExport::kShowWindow);
    if (f == nullptr)
        return;
    f(handle_, show);
    // open_ is left alone, so a page hidden this way still counts as open.
    visible_ = show;
}

HWND CPlugIn::GetWndHandle() {
    auto f = Find<PlugInExport::GetWndHandleFn>(PlugInExport::kGetWndHandle);
    return f == nullptr ? 0 : f(handle_);
}

void CPlugIn::SetWindowPos(int x, int y, int width, int height) {
    if (auto f = Find<PlugInExport::SetWindowPosFn>(PlugInExport::kSetWindowPos))
        f(handle_, x, y, width, height);
}

void CPlugIn::SetRect(int left, int top, int right, int bottom) {
    // Edges become a position and a size: 10, 20, 110, 70 gives x 10, y 20, width 100, height 50.
    SetWindowPos(left, top, right - left, bottom - top);
}

bool CPlugIn::PreTranslateMessage(MSG* msg) {
    auto f = Find<PlugInExport::PreTranslateMessageFn>(PlugInExport::kPreTranslateMessage);
    return f != nullptr && f(handle_, msg) == 0;
}

void CPlugIn::NotifyClose() {
    if (auto f = Find<PlugInExport::NotifyCloseFn>(PlugInExport::kNotifyClose))
        f(handle_);
}

int CPlugIn::JudegePrivilege() {
    auto f = Find<PlugInExport::JudgePrivilegeFn>(PlugInExport::kJudgePrivilege);
    // A module that cannot be asked counts as having no right, unlike the neutral 0 of most other
    // calls.
    return f == nullptr ? kPlugInNoRight : f(handle_);
}

int CPlugIn::PlayVideo(const char* cameraId) {
    auto f = Find<PlugInExport::PlayVideoFn>(PlugInExport::kPlayVideo);
    return f == nullptr ? 0 : f(handle_, cameraId);
}

int CPlugIn::PlayRemoteRecord(const PlayRecordMap& records) {
    auto f = Find<PlugInExport::PlayRemoteRecordFn>(PlugInExport::kPlayRemoteRecord);
    return f == nullptr ? 0 : f(handle_, records);
}

int CPlugIn::NotiyAlarmInfo(std::unique_ptr<AlarmPopupInfo> record) {
    auto f = Find<PlugInExport::NotifyAlarmInfoFn>(PlugInExport::kNotifyAlarmInfo);
    if (f == nullptr)
        return 0;
    // Without a valid handle the module refuses the call and the record stays here.
    if (handle_ < 1 || !record)
        return f(handle_, record.get());
    // Ownership is given up before the module runs, so the record is not deleted again when this
    // method returns.
    return f(handle_, record.release());
}

int CPlugIn::MaximizeAlarm(HWND alarmWindow) {
    auto f = Find<PlugInExport::MaximizeAlarmFn>(PlugInExport::kMaximizeAlarm);
    return f == nullptr ? 0 : f(handle_, alarmWindow);
}

void CPlugIn::ResetAlarm() {
    if (auto f = Find<PlugInExport::ResetAlarmFn>(PlugInExport::kResetAlarm))
        f(handle_);
}
