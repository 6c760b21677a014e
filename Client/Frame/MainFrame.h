#pragma once
// CMainFrame: the client's main window. It has no system caption: the caption bar at the top,
// the task bar at the bottom and the client view bar between them, which holds the home
// panel and the plug-in windows. While it is created it registers the shell's callbacks and
// runs the start-up window; afterwards it turns the platform's notices into dialogs, keeps
// the alarm pop-up at its bottom edge, and owns every way of ending or restarting the client.
//
// Start-up makes one, calls Create with the stored window size mode, and runs the event loop
// until the frame's closed handler ends it; when RestartRequested is set afterwards, it calls
// RestartClient as the very last thing of its exit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/Frame/CaptionBar.h"
#include "Client/Frame/CaptionFrame.h"
#include "Client/Frame/DlgModifyPSW.h"
#include "Client/Frame/DlgReconnect.h"
#include "Client/Frame/FrameAlarm.h"
#include "Client/Frame/HlvCVisualManager.h"
#include "Platform/Ui/WndT.h"

class IBusiness;
class CUIManager;
class CTaskBar;
class CDlgInit;
class CDlgCommonInfoTip;
class CLoadResThread;

// What start-up hands the frame besides the business manager and the UI manager.
struct MainFrameParts {
    CCaptionBar::NavigationFactory navigationBar;
    // The client view bar; without it a plain bar stands in (registered as the view bar).
    std::function<std::unique_ptr<CWnd>(CWnd* parent, UINT id)> clientViewBar;
    // The alarm windows; without them the frame makes its own (CFrameAlarmBar).
    IFrameAlarm* alarm = nullptr;
    // The business manager's own operations outside its interface.
    CDlgModifyPSW::ChangePassword changePassword;
    std::function<long()> queryAssetDir;
    // The folder of the product's pictures (with its trailing '/'); the shell's image folder
    // unless set.
    std::string imageFolder;
    // The platform session's keepalive: its interval in seconds and the answers it may miss.
    int keepAliveSeconds = 5;
    int keepAliveCount = 2;
    // Called once the frame has closed: start-up ends its event loop there.
    std::function<void()> onClosed;
};

class CMainFrame : public CWndT<QWidget>, public IReconnectOwner, public ICaptionFrame {
public:
    static constexpr UINT kCaptionBarId = 2000;
    static constexpr UINT kClientViewBarId = 2001;
    static constexpr UINT kTaskBarId = 2002;
    static constexpr int kMinWidth = 1024;
    static constexpr int kMinHeight = 768;

    CMainFrame(IBusiness* business, CUIManager* ui, MainFrameParts parts);
    ~CMainFrame() override;

    // Creates the window and runs the whole start-up (the start-up window is modal in it);
    // false when the window cannot be made.
    bool Create(int resolutionMode);

    bool RestartRequested() const { return restartRequested_; }
    bool IsClosed() const { return closed_; }
    bool IsFullScreen() const { return fullScreen_; }
    void SetFullScreen(bool on);
    int ShowState() const { return showState_; }
    bool AlarmLoggedIn() const { return alarmLoggedIn_; }

    CCaptionBar* GetCaptionBar() const { return captionBar_.get(); }
    CWnd* GetClientViewBar() const { return clientViewBar_.get(); }
    CTaskBar* GetTaskBar() const { return taskBar_.get(); }
    CDlgCommonInfoTip* GetInfoTip() const { return infoTip_.get(); }
    CDlgInit* GetInitDialog() const { return initDialog_.get(); }
    // The client view bar's client rectangle (empty without the bar).
    void GetClientViewRect(RECT* rect) const;

    // The exits of the UI manager's last tab: the full exit without a question.
    void PlainClose();
    // The alarm pop-up at 31 or 216 pixels; the alarm page with the alarm event window.
    void ExpandAlarm();
    void CollapseAlarm();
    bool IsAlarmExpanded() const { return alarmExpanded_; }
    void MaximizeAlarmPage(HWND alarmWindow);
    void SetResolutionMode(int mode);

    // IReconnectOwner
    bool IsLinkUp() const override;
    bool IsLocalIpRestricted() const override;
    // ICaptionFrame
    bool IsMaximized() const override;
    void SetShowState(int state) override;
    void MoveFrame(int x, int y, int width, int height) override;
    void Exit() override;
    void SwitchUser() override;
    bool ExitForInstall() override;
    bool ConfirmSkinRestart() override;
    void RestartForSkin() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnClose() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    enum ExitKind { kPlainExit, kAutoLoginOff = 1, kRestart = 2 };

    void CreateBars();
    void Layout();
    void PlaceAlarmPopup();
    void ReapplyShowState();
    void DeliverToPlugIns(UINT message);
    void ShowTip(const char* text);
    bool Ask(const char* question);
    void CommonExit(int kind);
    void Maximize();
    void PlatformExitStep();
    bool IsNotice(UINT message) const;
    void HandleNotice(UINT message, WPARAM wParam, LPARAM lParam);
    void OnLinkLost();
    void OnDuplicateLogin();
    void OnForcedOffline(int minutes, int reason);
    void OnAlarmLoginStarted();
    void OnAlarmLoginResult(int result);
    void OnAlarmLinkChanged(int state);

    IBusiness* business_;
    CUIManager* ui_;
    MainFrameParts parts_;
    CHlvCVisualManager visualManager_;
    // The frame's windows go when it does, which may be from inside one of their own handlers
    // (the caption bar's exits, a tab's close, a plug-in page's quit, a close under the
    // start-up window): each is deleted after its handlers return.
    kvui::WndPtr<CCaptionBar> captionBar_;
    kvui::WndPtr<CWnd> clientViewBar_;
    kvui::WndPtr<CTaskBar> taskBar_;
    kvui::WndPtr<CDlgCommonInfoTip> infoTip_;
    kvui::WndPtr<CDlgInit> initDialog_;
    std::unique_ptr<CLoadResThread> loadResThread_;
    std::unique_ptr<IFrameAlarm> ownAlarm_;
    IFrameAlarm* alarm_ = nullptr;
    bool ownViewBar_ = false;
    int showState_ = kShowMaximized;
    bool fullScreen_ = false;
    bool alarmLoggedIn_ = false;
    bool alarmExpanded_ = false;
    CDialog* noticeDialog_ = nullptr;  // the reconnect dialog or a notice while it is up
    bool creating_ = false;
    bool exiting_ = false;
    bool closed_ = false;
    bool restartRequested_ = false;
    struct Deferred {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Deferred> deferred_;  // notices that came while the frame was being created
};

// Starts a new client from the program folder (argument vector, no shell); on failure the
// message "客户端启动失败\n". For the very end of an exit that asked for a restart.
bool RestartClient();
