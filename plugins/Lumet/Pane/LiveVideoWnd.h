#pragma once
// CLiveVideoWnd: one live pane of the grid. It plays one camera through the business manager
// into its own window, draws the stream's states as text over the picture, takes snapshots and
// local recordings, switches sound, talkback and the stream's lock, steers PTZ by the mouse,
// closes the video at the play-time limit and carries the rate and GPS bars. Everything here
// runs on the GUI thread; the grid hands the stream's notices over to it.
#include <memory>
#include <string>

#include "Common/Domain/ResourceRecords.h"
#include "UiKit/VideoWnd.h"

class IBusiness;
class ILiveVideoWndProc;
class CDlgLiveVideoFloatInfoBar;
class CDlgGPSInfoBar;
class CDlgLiveVideoFloatBar;
class CDlgLiveVideoFloatTitleBar;

// Pane to grid, wParam the pane number, lParam a POINT in screen coordinates.
constexpr UINT WM_PANE_DBLCLK = WM_USER + 1010;
constexpr UINT WM_PANE_LBUTTONDOWN = WM_USER + 1011;
constexpr UINT WM_PANE_RBUTTONDOWN = WM_USER + 1012;
constexpr UINT WM_PANE_MOUSEMOVE = WM_USER + 1014;
constexpr UINT WM_PANE_LBUTTONUP = WM_USER + 1015;
// lParam a POINT in the pane's client coordinates.
constexpr UINT WM_PANE_MOUSELEAVE = WM_USER + 1016;
// Bars to pane: their own mouse events, lParam a POINT in screen coordinates (1084: in the
// tool bar's client coordinates).
constexpr UINT WM_BAR_LBUTTONDOWN = WM_USER + 1080;
constexpr UINT WM_BAR_DBLCLK = WM_USER + 1081;
constexpr UINT WM_BAR_LBUTTONUP = WM_USER + 1082;
constexpr UINT WM_BAR_RBUTTONDOWN = WM_USER + 1083;
constexpr UINT WM_BAR_MOUSEMOVE = WM_USER + 1084;
// Posted to itself by OpenVideo: the bars' windows are made on first use.
constexpr UINT WM_PANE_MAKE_BARS = WM_USER + 3000;

class CLiveVideoWnd : public CVideoWnd {
public:
    static constexpr int kFirstControlId = 20000;  // a pane's control id is this + its number
    static constexpr UINT_PTR kPlayTimer = 1;
    static constexpr UINT kPlayTimerMs = 1000;

    // The pane's context menu commands.
    enum Command : UINT {
        kCmdSnapshot = 2000,
        kCmdRecord = 2001,
        kCmdPtz = 2003,
        kCmdSound = 2007,
        kCmdStop = 2008,
        kCmdFullScreen = 2009,
        kCmdResume = 2010,
        kCmdTalk = 2012,
        kCmdSelectInTree = 2013,
        kCmdMediaInfo = 2014,
    };

    CLiveVideoWnd();
    ~CLiveVideoWnd() override;

    // A child of the grid with the control id 20000 + number; the bars' windows now or at
    // the first open.
    BOOL Create(CWnd* grid, int number, COLORREF background, bool barsNow);
    int Number() const { return m_nNumber; }
    void SetNumber(int number) { m_nNumber = number; }
    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    void SetProc(ILiveVideoWndProc* proc) { m_pProc = proc; }
    void SetStreamKind(int kind) { m_nStreamKind = kind; }

    // A play handle, or -5 (no id), -1 (unknown or offline camera, a close that failed), the
    // right's code, or StartRealPlay's negative result.
    long OpenVideo(const char* cameraId);
    // 0, or -1 when the business manager could not stop the stream.
    int CloseVideo();
    void OnPlayStatus(int status);
    void OnVideoArrived();
    bool Snapshot();
    bool StartRecord();
    void StopRecord();
    int OpenSound();
    void CloseSound();
    void StartTalk();
    void StopTalk();
    long LockVideo();
    long UnlockVideo();
    // Another user took the camera's lock.
    void LoseLock();
    void RefreshToolBar();
    void UpdateBarLayout();
    void ApplyBarsShown(bool viewShown);
    // The host exits: the tool and title bars go out of sight.
    void HideFloatingBars();
    // The window is this pane's tool or title bar.
    bool OwnsBar(const CWnd* wnd) const;
    void ShowInfoBar(bool wanted);
    void ShowGpsBar(bool wanted);
    void SetGpsText(const std::string& text);
    void ShowContextMenu(CPoint screen);
    // The grid's PTZ panel for this pane.
    void OpenPtzPanel();

    const char* CameraId() const { return m_camera.DeviceID; }
    const std::string& CameraName() const { return m_camera.Name; }
    long PlayHandle() const { return m_lPlayHandle; }
    bool IsOpened() const { return m_bOpened; }
    bool IsVideoRunning() const { return m_bVideoRunning; }
    bool IsRecording() const { return m_bRecording; }
    bool IsSoundOn() const { return m_bSoundOn; }
    bool IsLocked() const { return m_bLocked; }
    bool IsTalking() const { return m_bTalking; }
    bool IsCycling() const { return m_bCycling; }
    void SetCycling(bool cycling) { m_bCycling = cycling; }
    bool IsPtzDragging() const { return m_bPtzDragging; }
    bool IsInfoBarShown() const { return m_bInfoBarShown; }
    bool IsGpsBarShown() const { return m_bGpsBarShown; }
    CDlgLiveVideoFloatInfoBar* InfoBar() const { return m_pInfoBar.get(); }
    CDlgGPSInfoBar* GpsBar() const { return m_pGpsBar.get(); }
    CDlgLiveVideoFloatBar* ToolBar() const { return m_pToolBar.get(); }
    CDlgLiveVideoFloatTitleBar* TitleBar() const { return m_pTitleBar.get(); }
    bool IsToolBarShown() const { return m_bToolBarShown; }
    bool IsTitleBarShown() const { return m_bTitleBarShown; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    void MakeBars();
    // The GPS text gives way to the rate text, which keeps its column at the right end.
    void FitGpsText();
    // Sent, so the point lives for the grid's handling.
    void TellGrid(UINT message, CPoint screen);
    void TellGridFromClient(UINT message, CPoint client);
    bool SettingOn(int id) const;
    // On also when it cannot be read.
    bool SettingOnUnlessOff(int id) const;
    int SettingNumber(int id) const;
    void WriteLog(int logType, const std::string& desc, bool ok);
    void ShowCommonTip(const std::string& text);
    void ShowOperateTip(const std::string& text);
    void UpdatePtzCursor(CPoint point);
    // The right and the camera's emergency state allow a movement.
    bool PtzAllowed();
    void EndPtzDrag();
    // The tool and title bars' show rules: a wanted value equal to the stored flag changes
    // nothing; otherwise the bar shows only while the view is shown and IsShowToolBar is on.
    void ShowToolBar(bool wanted);
    void ShowTitleBar(bool wanted);
    // Both bars as FixedVideoFloatBar alone wants them, flags kept in step.
    void ApplyFixedBarRule();
    // The cursor is over the tool bar, one of its buttons or the title bar.
    bool CursorOverBars(POINT screen) const;
    void SyncToolButtons();

    int m_nNumber = 0;
    HMODULE m_hSkinModule = 0;
    KvDOMAIN::Camera m_camera;
    int m_nStreamKind = 0;
    long m_lPlayHandle = -1;
    std::unique_ptr<CDlgLiveVideoFloatInfoBar> m_pInfoBar;
    std::unique_ptr<CDlgGPSInfoBar> m_pGpsBar;
    std::unique_ptr<CDlgLiveVideoFloatBar> m_pToolBar;
    std::unique_ptr<CDlgLiveVideoFloatTitleBar> m_pTitleBar;
    bool m_bToolBarShown = false;
    bool m_bTitleBarShown = false;
    bool m_bInfoBarShown = false;
    bool m_bGpsBarShown = false;
    bool m_bOpened = false;
    bool m_bVideoRunning = false;
    bool m_bRecording = false;
    bool m_bSoundOn = false;
    bool m_bLocked = false;
    bool m_bMouseTracked = false;
    std::string m_strRecordPath;
    bool m_bTalking = false;
    bool m_bCycling = false;
    int m_nPlaySeconds = 0;
    int m_nReconnecting = 0;
    bool m_bBarsCreated = false;
    IBusiness* m_pBusiness = nullptr;     // not owned
    ILiveVideoWndProc* m_pProc = nullptr;  // not owned
    bool m_bPtzDragging = false;
    int m_nPtzCursor = 0;  // the PTZ cursor shown, 0 for the default one
    int m_nPtzCommand = 0;
    RECT m_ptzConfine{};
    CPoint m_lastMove;  // client coordinates
};
