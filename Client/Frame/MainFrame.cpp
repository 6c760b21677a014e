/*
 * Runs the client's top-level window from start-up to exit. Create makes the window, whose bars
 * and helper windows are built in OnCreate, then blocks in the modal start-up window before the
 * frame is shown. Platform and alarm notices come through WindowProc to HandleNotice; they are put
 * off while creating_ is set and dropped once exiting_ is. Exits asked for by a command, a notice
 * or a password change go through CommonExit, which logs out behind a modal exit window and then
 * destroys the frame. The FrameLink instance shares the window handle and the link flags with code
 * outside the class.
 */
#include "Client/Frame/MainFrame.h"

#include <QGuiApplication>
#include <QWidget>

#include "Business/IBusiness.h"
#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Frame/DlgClientUserReLogin.h"
#include "Client/Frame/DlgFini.h"
#include "Client/Frame/DlgForceUserOffline.h"
#include "Client/Frame/DlgInit.h"
#include "Client/Frame/FrameAlarmBar.h"
#include "Client/Frame/FrameLink.h"
#include "Client/Frame/ResourceRequests.h"
#include "Client/Frame/TaskBar.h"
#include "Client/Host/PlugInInterface.h"
#include "Client/Host/ShellContext.h"
#include "Client/Host/ShellPanels.h"
#include "Client/Host/UIManager.h"
#include "Client/Update/PackageInstall.h"
#include "Client/Update/VersionStamp.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/Paths.h"
#include "UiKit/DlgCommonInfoTip.h"

namespace {

constexpr int kHomePage = 1201;
constexpr int kAlarmPage = 1009;
// A reconnect dialog ended because a notice that ends the client came in.
constexpr INT_PTR kSuperseded = 100;

}  // namespace

// The body reads parts_, since the parameter has been moved from. alarm_ is the pointer the rest
// of the class uses: it is either borrowed from the caller, who must keep it alive, or points into
// ownAlarm_.
CMainFrame::CMainFrame(IBusiness* business, CUIManager* ui, MainFrameParts parts)
    : business_(business), ui_(ui), parts_(std::move(parts)) {
    FrameLink::Instance().Reset(business_);
    alarm_ = parts_.alarm;
    if (!alarm_) {
        ownAlarm_ = std::make_unique<CFrameAlarmBar>(business_, ui_);
        alarm_ = ownAlarm_.get();
    }
}

// The window goes first, because OnDestroy still uses the members. Resetting loadResThread_ joins
// its thread, so a resource query still running holds the destructor up until it returns.
CMainFrame::~CMainFrame() {
    if (GetSafeHwnd()) DestroyWindow();
    if (alarm_) alarm_->StopLogin();
    loadResThread_.reset();
    FrameLink::Instance().frame = 0;
}

// creating_ must be set before CreateEx, because OnCreate already registers the callbacks and a
// notice may come from then on. The failure path clears it again.
bool CMainFrame::Create(int resolutionMode) {
    creating_ = true;
    if (!CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, kMinWidth, kMinHeight), nullptr, 0)) {
        creating_ = false;
        return false;
    }
    GetQWidget()->setMinimumSize(kMinWidth, kMinHeight);
    FrameLink& link = FrameLink::Instance();
    // DoModal runs its own message loop, so notices can reach WindowProc before the frame is
    // ready; they collect in deferred_. The dialog's handle stands in FrameLink only while the
    // dialog is up.
    if (initDialog_) {
        initDialog_->SetHandleSink([&link](HWND window) { link.initDialog = window; });
        initDialog_->DoModal();
        link.initDialog = 0;
    }
    if (alarm_) alarm_->StartLogin(GetSafeHwnd());
    loadResThread_ = std::make_unique<CLoadResThread>(business_, parts_.queryAssetDir);
    loadResThread_->Start();
    SetResolutionMode(resolutionMode);
    ShowWindow(SW_SHOW);
    // Cleared before the notices go out again, or WindowProc could put them back in deferred_.
    // They are posted, not sent, so that their order is kept and no notice dialog opens inside
    // this loop.
    creating_ = false;
    // Notices that came during the start-up are handled now that the frame stands.
    for (const Deferred& d : deferred_) PostMessage(d.message, d.wParam, d.lParam);
    deferred_.clear();
    return true;
}

// Order matters here: the bars exist before the UI manager activates the home page, and FrameLink
// has the frame's handle before Register, in case a callback comes at once. Returning -1 makes the
// window creation fail.
int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CWndT<QWidget>::OnCreate(cs) == -1) return -1;
    visualManager_.Apply(GetQWidget());
    CreateBars();
    if (ui_) {
        ui_->SetMainWindow(GetSafeHwnd());
        ui_->SetPlainClose([this] { PlainClose(); });
        ui_->Activate(kHomePage, -1);
    }
    infoTip_ = kvui::MakeWnd<CDlgCommonInfoTip>(this);
    infoTip_->CreateTip(this);
    infoTip_->ShowWindow(SW_HIDE);
    initDialog_ = kvui::MakeWnd<CDlgInit>(business_, ui_);
    initDialog_->SetImageFolder(parts_.imageFolder);
    FrameLink& link = FrameLink::Instance();
    link.frame = GetSafeHwnd();
    if (business_) {
        business_->StartReconnect(true);
        link.Register();
        business_->KeepAlive(parts_.keepAliveSeconds, parts_.keepAliveCount);
    }
    return 0;
}

// The bars start with an empty rectangle; Layout gives them their places. A bar that already
// exists is kept.
void CMainFrame::CreateBars() {
    const CRect none(0, 0, 0, 0);
    if (!captionBar_) {
        captionBar_ = kvui::MakeWnd<CCaptionBar>(business_, this);
        captionBar_->SetNavigationFactory(parts_.navigationBar);
        captionBar_->SetChangePassword(parts_.changePassword);
        captionBar_->SetImageFolder(parts_.imageFolder);
        captionBar_->Create(none, this, kCaptionBarId);
    }
    if (!clientViewBar_) {
        // The factory's pointer is released into a WndPtr, which has its own way of deleting
        // windows. A factory that returns null ends up with the plain bar below, just as a missing
        // one does.
        if (parts_.clientViewBar)
            clientViewBar_.reset(parts_.clientViewBar(this, kClientViewBarId).release());
        if (!clientViewBar_) {
            auto plain = kvui::MakeWnd<CCommonWnd>();
            plain->Create(none, this, kClientViewBarId);
            clientViewBar_ = std::move(plain);
            // Remembers that the panel was registered here, so that OnDestroy unregisters only the
            // frame's own plain bar and not one from the factory.
            ownViewBar_ = true;
            if (ui_) ui_->RegisterPanel(clientViewBar_.get(), PanelNames::kClientViewBar);
        }
    }
    if (!taskBar_) {
        taskBar_ = kvui::MakeWnd<CTaskBar>();
        taskBar_->Create(none, this, kTaskBarId);
    }
}

void CMainFrame::SetResolutionMode(int mode) {
    if (captionBar_) captionBar_->SetResolutionMode(mode);
    Layout();
}

void CMainFrame::GetClientViewRect(RECT* rect) const {
    *rect = CRect(0, 0, 0, 0);
    if (clientViewBar_ && clientViewBar_->GetSafeHwnd()) clientViewBar_->GetClientRect(rect);
}

// Stacks caption, view and task bar from top to bottom. At 1024 x 768 in the normal state the
// caption takes 50 pixels, the view 768 - 50 - 30 = 688 from y = 50, and the task bar the last 30
// from y = 738. In full screen the view covers the whole client area, and the other two bars,
// hidden by SetFullScreen, are still moved. Each bar is checked because a size message can come
// before the bars exist.
void CMainFrame::Layout() {
    if (!GetSafeHwnd()) return;
    CRect c;
    GetClientRect(&c);
    const int h = showState_ == kShowNormal ? 50 : 30;
    if (captionBar_ && captionBar_->GetSafeHwnd())
        captionBar_->MoveWindow(c.left, c.top, c.Width(), h);
    if (clientViewBar_ && clientViewBar_->GetSafeHwnd()) {
        if (fullScreen_) clientViewBar_->MoveWindow(&c);
        else clientViewBar_->MoveWindow(c.left, c.top + h, c.Width(), c.Height() - h - 30);
    }
    if (taskBar_ && taskBar_->GetSafeHwnd())
        taskBar_->MoveWindow(c.left, c.bottom - 30, c.Width(), 30);
    PlaceAlarmPopup();
}

// The rectangle is in screen coordinates, so the pop-up has to be placed again when the frame
// moves as well as when it is resized; OnMove and Layout both call this.
void CMainFrame::PlaceAlarmPopup() {
    if (!alarm_ || !alarm_->HasPopup() || !GetSafeHwnd()) return;
    CRect w;
    GetWindowRect(&w);
    alarm_->Place(w, alarmExpanded_);
}

void CMainFrame::ExpandAlarm() {
    alarmExpanded_ = true;
    PlaceAlarmPopup();
}

void CMainFrame::CollapseAlarm() {
    alarmExpanded_ = false;
    PlaceAlarmPopup();
}

void CMainFrame::MaximizeAlarmPage(HWND alarmWindow) {
    if (!ui_) return;
    ui_->Activate(kAlarmPage, -1);
    ui_->MaximizeAlarm(alarmWindow);
}

// Entering full screen from the normal state calls Maximize without changing showState_, which
// thus still names the state to reapply on leaving. fullScreen_ must change before the last
// Layout, which reads it; layouts set off by the earlier size changes still used the old value.
void CMainFrame::SetFullScreen(bool on) {
    if (on == fullScreen_) return;
    if (on && showState_ != kShowMaximized) {
        Maximize();
    } else {
        ReapplyShowState();
    }
    const int show = on ? SW_HIDE : SW_SHOW;
    if (captionBar_) captionBar_->ShowWindow(show);
    if (taskBar_) taskBar_->ShowWindow(show);
    if (alarm_) alarm_->ShowPopup(!on);
    fullScreen_ = on;
    Layout();
}

void CMainFrame::ReapplyShowState() {
    if (!GetSafeHwnd()) return;
    if (showState_ == kShowMaximized) Maximize();
    else GetQWidget()->showNormal();
}

void CMainFrame::Maximize() {
    // The frame covers the work area itself: a frameless window's maximise request is the
    // window manager's to grant, and a bare X server grants nothing.
    QWidget* window = GetQWidget();
    // Without a usable work area (the call fails or the rectangle is empty) the window manager is
    // asked after all.
    RECT area{};
    if (!SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0) || area.right <= area.left ||
        area.bottom <= area.top) {
        window->showMaximized();
        return;
    }
    // Drops a minimised or maximised state first, so that the geometry set next applies to an
    // ordinary window. A work area of (0, 0, 1920, 1040) gives a frame of 1920 x 1040 at the
    // origin.
    window->showNormal();
    window->setGeometry(static_cast<int>(area.left), static_cast<int>(area.top),
                        static_cast<int>(area.right - area.left),
                        static_cast<int>(area.bottom - area.top));
}

bool CMainFrame::IsLinkUp() const { return !FrameLink::Instance().linkLost; }

bool CMainFrame::IsLocalIpRestricted() const { return FrameLink::Instance().addressRefused; }

bool CMainFrame::IsMaximized() const { return showState_ == kShowMaximized; }

// Minimising is not recorded in showState_, so Layout keeps its caption height and
// ReapplyShowState can bring the frame back as it was before, normal or maximised.
void CMainFrame::SetShowState(int state) {
    if (!GetSafeHwnd()) return;
    if (state == kShowMinimized) {
        GetQWidget()->showMinimized();
        return;
    }
    showState_ = state;
    ReapplyShowState();
    Layout();
}

void CMainFrame::MoveFrame(int x, int y, int width, int height) { MoveWindow(x, y, width, height); }

// Its questions carry the shell's caption: an empty one leaves the title band blank.
bool CMainFrame::Ask(const char* question) { return ShowMessageBox(question, "提示", 1) == IDOK; }

void CMainFrame::Exit() {
    if (Ask("确定退出客户端？")) CommonExit(kPlainExit);
}

void CMainFrame::SwitchUser() {
    if (Ask("是否切换用户？")) CommonExit(kAutoLoginOff | kRestart);
}

// When this returns true CommonExit has already run, so the caller must not count on the frame's
// window any more.
bool CMainFrame::ExitForInstall() {
    if (!Ask("确定退出客户端,并安装新客户端吗？")) return false;
    CommonExit(kPlainExit);
    return true;
}

bool CMainFrame::ConfirmSkinRestart() { return Ask("更换皮肤样式需要重启客户端，确定重启？"); }

void CMainFrame::RestartForSkin() { CommonExit(kRestart); }

void CMainFrame::PlainClose() { CommonExit(kPlainExit); }

void CMainFrame::ShowTip(const char* text) {
    if (infoTip_ && infoTip_->GetSafeHwnd()) infoTip_->ShowTip(text);
}

// Calls the UI manager directly instead of posting, so its handling is over before the caller goes
// on, for example before OnLinkLost opens its dialog.
void CMainFrame::DeliverToPlugIns(UINT message) {
    if (!ui_) return;
    MSG msg;
    msg.hwnd = GetSafeHwnd();
    msg.message = message;
    ui_->PreTranslateMessage(&msg);
}

// kind is a set of bits: kAutoLoginOff | kRestart is 3 and does both, kPlainExit is 0 and does
// neither. exiting_ is set first because the exit window's modal loop can bring in another exit
// request, which then returns at once, and because WindowProc drops notices by it.
void CMainFrame::CommonExit(int kind) {
    if (exiting_ || !GetSafeHwnd()) return;
    exiting_ = true;
    if ((kind & kAutoLoginOff) && business_) business_->EnableAutoLogin(0);
    if (ui_) ui_->NotifyCloseAll();
    EnableWindow(FALSE);
    CDlgFini fini(this, [this] { PlatformExitStep(); });
    fini.SetImageFolder(parts_.imageFolder);
    fini.DoModal();
    // The plug-ins' windows go while the windows they live in still stand.
    if (ui_) ui_->PlugIns().DestroyAllWindows();
    // Must be set before onClosed is called: that handler ends the event loop, and start-up then
    // reads the flag to decide on a restart. DestroyWindow runs OnDestroy before it returns, so
    // the bars are already released when the handler runs.
    restartRequested_ = (kind & kRestart) != 0;
    DestroyWindow();
    closed_ = true;
    if (parts_.onClosed) parts_.onClosed();
}

// Runs from the exit window while the frame still exists. The alarm service is logged out before
// the platform, and only if its login once succeeded. A failed logout is logged but does not stop
// the exit.
void CMainFrame::PlatformExitStep() {
    FrameLink::Instance().closing = true;
    // The alarm login may be waiting for an answer: it ends here, behind the exit window, so
    // that the operator (or a termination signal) is not left before an unchanged frame.
    // Notices are passed over while exiting, so nothing else changes alarmLoggedIn_ now.
    if (alarm_) alarm_->StopLogin();
    if (!business_) return;
    if (alarmLoggedIn_) {
        const long result = business_->LogoutAlarmMgr();
        business_->WriteDebugLog(KV_LOG_DEBUG, "客户端退出报警服务:<%d>", static_cast<int>(result));
    }
    // The receive callback is taken away before Logout, so that it is no longer set while the
    // session is taken down.
    business_->SetProcSrcReceiveResCallbackCallback(nullptr, nullptr);
    const long result = business_->Logout();
    business_->WriteDebugLog(KV_LOG_DEBUG, "客户端退出平台:<%d>", static_cast<int>(result));
    kvframe::WriteSystemLog(business_, "客户端退出平台", result == 0 ? "成功" : "失败");
}

// Escape, and any key pressed with Ctrl held, is shown to the UI manager first. Its result is not
// used, so the base class still handles the key. The Ctrl state comes from Qt because the message
// carries only the key itself.
BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    const bool control = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || control) && ui_) {
        ui_->PreTranslateMessage(msg);
    }
    return CWndT<QWidget>::PreTranslateMessage(msg);
}

// Keep this list in step with the switch in HandleNotice: a message only listed here is swallowed
// without effect, and a case only there is never reached.
bool CMainFrame::IsNotice(UINT message) const {
    return message == WM_PLATFORM_LINK_LOST || message == WM_DUPLICATE_LOGIN ||
           message == WM_FORCED_OFFLINE || message == WM_DATA_UPDATED ||
           message == WM_ALARM_LINK_CHANGED || message == WM_ALARM_LOGIN_RESULT ||
           message == WM_ALARM_LOGIN_STARTED;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsNotice(message)) {
        if (exiting_) return 0;  // the client is on its way out
        if (creating_) {
            deferred_.push_back(Deferred{message, wParam, lParam});
            return 0;
        }
        HandleNotice(message, wParam, lParam);
        return 0;
    }
    switch (message) {
    case WM_PASSWORD_CHANGED:
        CommonExit(kAutoLoginOff | kRestart);
        return 0;
    case WM_ALARM_POPUP: {
        // The message carries ownership of a heap record. It is taken over before ui_ is tested,
        // so that it is freed even without a UI manager; the sender must not delete it after
        // posting.
        std::unique_ptr<AlarmPopupInfo> record(reinterpret_cast<AlarmPopupInfo*>(wParam));
        if (ui_) ui_->ShowAlarmCameras(std::move(record));
        return 0;
    }
    case WM_ALARM_PAGE_CLOSED:
        CollapseAlarm();
        if (alarm_) alarm_->Restore();
        return 0;
    case WM_PLUGIN_FULLSCREEN:
        // A plug-in page asked through the client view bar.
        SetFullScreen(wParam != 0);
        return 0;
    default:
        return CWndT<QWidget>::WindowProc(message, wParam, lParam);
    }
}

void CMainFrame::HandleNotice(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool endsClient = message == WM_DUPLICATE_LOGIN || message == WM_FORCED_OFFLINE;
    // The alarm login's notices and the data update open no dialog: they are handled while
    // a notice dialog stands, so that the alarm pop-up and the alarm-login flag are not lost.
    if (noticeDialog_ && (endsClient || message == WM_PLATFORM_LINK_LOST)) {
        // One dialog notice at a time: a notice that ends the client replaces the reconnect
        // dialog; anything else waits for nothing and is dropped.
        if (endsClient && dynamic_cast<CDlgReconnect*>(noticeDialog_)) {
            // kSuperseded is neither IDOK nor IDCANCEL, so OnLinkLost returns without exiting or
            // reporting a restored link. The notice is posted again rather than handled here,
            // because this call runs inside the reconnect dialog's loop, with noticeDialog_ still
            // set.
            noticeDialog_->EndDialog(static_cast<int>(kSuperseded));
            PostMessage(message, wParam, lParam);
        }
        return;
    }
    switch (message) {
    case WM_PLATFORM_LINK_LOST: OnLinkLost(); break;
    case WM_DUPLICATE_LOGIN: OnDuplicateLogin(); break;
    case WM_FORCED_OFFLINE: OnForcedOffline(static_cast<int>(wParam), static_cast<int>(lParam)); break;
    case WM_DATA_UPDATED: ShowTip("收到远程数据更新消息,建议重启客户端！"); break;
    case WM_ALARM_LOGIN_STARTED: OnAlarmLoginStarted(); break;
    case WM_ALARM_LOGIN_RESULT: OnAlarmLoginResult(static_cast<int>(wParam)); break;
    case WM_ALARM_LINK_CHANGED: OnAlarmLinkChanged(static_cast<int>(wParam)); break;
    default: break;
    }
}

// A link lost after a forced logoff offers no reconnect. Otherwise the dialog's result decides:
// IDCANCEL exits, IDOK tells the plug-ins that the link is back and asks for the device states
// again, and anything else just returns.
void CMainFrame::OnLinkLost() {
    if (FrameLink::Instance().forcedOffline) return;
    // Brings a minimised frame back before the dialog opens. It is skipped in full screen, where a
    // showState_ of normal would take the window out of it.
    if (!fullScreen_) ReapplyShowState();
    DeliverToPlugIns(WM_HOST_LINK_LOST);
    if (business_) business_->ResetOnlineStatus();
    CDlgReconnect reconnect(this, this);
    reconnect.SetSkinModule(GetShellSkinModule());
    // Points at a dialog on the stack, so it must be cleared as soon as DoModal returns.
    noticeDialog_ = &reconnect;
    const INT_PTR result = reconnect.DoModal();
    noticeDialog_ = nullptr;
    if (result == IDCANCEL) {
        CommonExit(kPlainExit);
        return;
    }
    if (result != IDOK || !business_) return;
    business_->WriteDebugLog(KV_LOG_DEBUG, "与平台管理服务重新建立连接成功！");
    kvframe::WriteSystemLog(business_, "客户端与平台管理中心服务重连成功", "平台管理服务重连成功");
    ShowTip("重新连接服务器成功！");
    business_->StopProcOnlineStatus();
    DeliverToPlugIns(WM_HOST_LINK_RESTORED);
    business_->QueryDeviceStatus();
}

// Without login details waiting in FrameLink the notice is ignored and the client keeps running.
// HandleNotice does not take them, so a notice it posts again still finds them here. Once the
// dialog has closed, in whatever way, the client exits.
void CMainFrame::OnDuplicateLogin() {
    KvDOMAIN::ClientUserReLoginInfo info;
    if (!FrameLink::Instance().TakeReLogin(info)) return;
    if (!fullScreen_) ReapplyShowState();
    DeliverToPlugIns(WM_HOST_LINK_LOST);
    CDlgClientUserReLogin notice(this);
    notice.SetSkinModule(GetShellSkinModule());
    notice.SetReLoginInfo(info.IP, info.Port);
    noticeDialog_ = &notice;
    notice.DoModal();
    noticeDialog_ = nullptr;
    if (business_) business_->WriteDebugLog(KV_LOG_DEBUG, "用户异地登录,退出当前客户端!");
    CommonExit(kPlainExit);
}

// The dialog's result is not looked at: the exit follows however it was closed.
void CMainFrame::OnForcedOffline(int minutes, int reason) {
    if (!fullScreen_) ReapplyShowState();
    DeliverToPlugIns(WM_HOST_LINK_LOST);
    CDlgForceUserOffline notice(this, business_);
    notice.SetSkinModule(GetShellSkinModule());
    notice.SetOfflineInfo(minutes, reason);
    noticeDialog_ = &notice;
    notice.DoModal();
    noticeDialog_ = nullptr;
    CommonExit(kPlainExit);
}

void CMainFrame::OnAlarmLoginStarted() {
    if (alarm_ && !alarm_->HasPopup()) alarm_->CreatePopup(this);
    PlaceAlarmPopup();
}

// A failure is reported only while the tip window stands, and it does not clear alarmLoggedIn_.
// The pop-up's controls follow that flag, not this one result.
void CMainFrame::OnAlarmLoginResult(int result) {
    if (result == 0) {
        if (business_) business_->WriteDebugLog(KV_LOG_DEBUG, "报警服务成功");
        ShowTip("报警服务连接成功！");
        kvframe::WriteSystemLog(business_, "报警服务连接", "成功");
        alarmLoggedIn_ = true;
    } else if (infoTip_ && infoTip_->GetSafeHwnd()) {
        ShowTip("报警服务连接失败~");
        if (business_) business_->WriteDebugLog(KV_LOG_DEBUG, "报警服务连接失败");
        kvframe::WriteSystemLog(business_, "报警服务连接", "失败");
    }
    if (alarm_ && alarm_->HasPopup()) alarm_->EnableControls(alarmLoggedIn_);
}

// State 0 means the link broke, any other value that it is back. Without a pop-up the change is
// neither logged nor shown.
void CMainFrame::OnAlarmLinkChanged(int state) {
    // The alarm-login flag stays as the login left it: the logout at exit is due whenever the
    // login once succeeded.
    if (!alarm_ || !alarm_->HasPopup()) return;
    if (state == 0) {
        if (business_) business_->WriteDebugLog(KV_LOG_DEBUG, "与报警服务断开连接,返回值（%d）!", state);
        kvframe::WriteSystemLog(business_, "客户端与报警服务连接中断", "与报警服务断开连接");
        alarm_->EnableControls(false);
        ShowTip("与报警服务断开连接...");
    } else {
        if (business_) business_->WriteDebugLog(KV_LOG_DEBUG, "与报警服务重新建立连接成功！");
        kvframe::WriteSystemLog(business_, "客户端与报警服务重连成功", "报警服务重连成功");
        alarm_->EnableControls(true);
        ShowTip("重新连接报警服务成功！");
    }
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
    Layout();
    CWndT<QWidget>::OnSize(type, cx, cy);
}

void CMainFrame::OnMove(int x, int y) {
    CWndT<QWidget>::OnMove(x, y);
    PlaceAlarmPopup();
    DeliverToPlugIns(WM_MOVE);
}

void CMainFrame::OnClose() {
    // The window manager's close is the close command: the question, then the exit.
    Exit();
}

void CMainFrame::OnLButtonDown(UINT flags, CPoint point) {
    // The operator drags the window by any free spot.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CWndT<QWidget>::OnLButtonDown(flags, point);
}

// FrameLink loses the handle before the child windows go. The plain view bar is unregistered while
// its pointer is still valid, and only then destroyed. The pointers are reset, so the checks in
// Layout and ShowTip hold afterwards.
void CMainFrame::OnDestroy() {
    CWndT<QWidget>::OnDestroy();
    OutputDebugStringA("--------Destroy");
    FrameLink::Instance().frame = 0;
    initDialog_.reset();
    if (captionBar_) captionBar_->DestroyWindow();
    captionBar_.reset();
    if (clientViewBar_) {
        if (ui_ && ownViewBar_) ui_->UnregisterPanel(clientViewBar_.get());
        clientViewBar_->DestroyWindow();
    }
    clientViewBar_.reset();
    if (taskBar_) taskBar_->DestroyWindow();
    taskBar_.reset();
    if (alarm_) alarm_->DestroyPopup();
    if (infoTip_) infoTip_->DestroyWindow();
    infoTip_.reset();
}

// The path is passed as one argument, so a program folder with spaces in its name needs no
// quoting.
bool RestartClient() {
    const std::string program = kvwin::GetProgramFolder() + "/" + kvupdate::kClientProgramName;
    OutputDebugStringA(program.c_str());
    if (kvupdate::SpawnDetached({program})) return true;
    AfxMessageBox("客户端启动失败\n");
    return false;
}
