#pragma once
// CDlgVideoView: the live view grid. It owns up to 64 panes, made when a layout first needs
// them and kept until the grid goes, arranges them by the layout mode in force, keeps one
// selected and maximises a pane on a double click. It holds the opened-video registry, puts
// cameras into panes and carries the business manager's notices to them.
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Ui/Dialog.h"
#include "UiKit/SkinStyles.h"
#include "plugins/Lumet/Bars/ICycleControl.h"
#include "plugins/Lumet/Cycle/CycleThread.h"
#include "plugins/Lumet/Cycle/ICycleGroups.h"
#include "plugins/Lumet/Cycle/ICycleProc.h"
#include "plugins/Lumet/Grid/GridLayout.h"
#include "plugins/Lumet/Grid/ICameraTree.h"
#include "plugins/Lumet/Grid/LayoutState.h"
#include "plugins/Lumet/Grid/OpenedVideoRegistry.h"
#include "plugins/Lumet/Grid/RealPlayStatusTask.h"
#include "plugins/Lumet/Pane/ILiveVideoWndProc.h"
#include "plugins/Lumet/Pane/LiveVideoWnd.h"
#include "plugins/Lumet/Restore/PreviewResetThread.h"
#include "plugins/Lumet/Restore/PreviewStatusThread.h"

class CDlgCommonInfoTip;
class CDlgLiveVideoCtrBarFloat;
class CDlgLiveVideoCtrlBar;
class CDlgPtzCtrl;
namespace KvDOMAIN {
struct GrabDeviceInfo;
}

class CDlgLiveVideo;
class IBusiness;

// Grid to page and page to host: wParam kCursorOverPane or kCursorLeftPane, lParam 0.
constexpr UINT WM_PANE_CURSOR = WM_USER + 11001;
constexpr WPARAM kCursorOverPane = 1;
constexpr WPARAM kCursorLeftPane = 2;

class CDlgVideoView : public CDialog,
                      public ILiveVideoWndProc,
                      public ICycleProc,
                      public lumet::ICycleControl {
public:
    CDlgVideoView();
    ~CDlgVideoView() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    // The page that switches full screen for the grid.
    void SetPage(CDlgLiveVideo* page) { m_pPage = page; }
    BOOL Create(CWnd* parent);

    // Makes the missing panes of the mode, then lays the grid out in it.
    void SetLayoutMode(int mode, bool barsNow);
    // The mode in force and its panes; while a pane is maximised, those of the saved mode.
    void GetLayoutMode(int* mode, int* count) const;
    int GetWndCount() const { return m_layout.WndCount(); }
    // The pane with that number while it has a window; null otherwise.
    CLiveVideoWnd* GetVideoWnd(int paneNumber) const;
    void SelectVideoWnd(int paneNumber);
    int GetSelected() const { return m_layout.Selected(); }
    // True for a number from 1 to 64, also when the pane was there already.
    bool CreateVideoWnd(int number, bool barsNow);

    // Each time the page is shown or hidden: a layout of more panes than the setting
    // MaxPreview allows (16 when it cannot be read) gives way to one that holds them, with
    // pane 1 selected.
    void ApplyMaxPreview();

    // Makes room for an alarm's linked cameras: a layout with fewer panes than cameras gives
    // way to the smallest of 4, 6, 9 or 16 panes that holds them. The number of cameras the
    // panes take, from pane 1 on.
    int FitAlarmCameras(const std::vector<std::string>& cameras);

    // The folders of CaptureFilePath (snapshots) and VideoFilePath (local recordings): copied
    // with the zero into buffer, which holds size + 1 bytes, when the setting was read and its
    // text has at most size characters; false with buffer unchanged otherwise.
    bool GetSnapshotFolder(char* buffer, int size) override;
    bool GetRecordFolder(char* buffer, int size) override;

    bool IsFullScreen() override { return m_bFullScreen; }
    void SetFullScreen(bool full) override;

    OpenedVideoRegistry& OpenedVideos() { return m_openedVideos; }

    // The device panel: told of every camera event, asked to select a camera's item.
    void SetCameraTree(ICameraTree* tree) { m_pCameraTree = tree; }
    // A camera that went offline: out of the registry, its pane closed, its talkback ended.
    void CloseCameraWentOffline(const char* cameraId);

    // Putting cameras into panes.
    // Plays a camera without registering it: 0 when it is registered or shown already (a
    // shown one moves into the selected pane's place), else the selected pane's OpenVideo.
    long PlayVideo(const char* cameraId);
    // Each camera of the map, in key order, into panes 1, 2, ... (whatever the layout shows),
    // registered with its tree items; a number without a pane takes none.
    int PlayCameraList(const std::map<std::string, std::vector<int>>& cameras);
    // Plays a camera in a pane and registers it with its tree items: 0 when it was registered
    // (its pane moves to the given place), -1 without that pane, else OpenVideo's result.
    long PlayCameraVideo(const std::vector<int>& treeItems, const char* cameraId, int paneNumber);
    // The alarm's cameras from pane 1 on, after a layout that holds them; registered without
    // tree items.
    void PlayAlarmCameras(std::vector<std::string> cameras);
    void CloseAllVideo();
    void SwapVideoWnd(int paneA, int paneB);
    // The first pane in number order that has a window, shows the camera and was opened.
    CLiveVideoWnd* FindVideoWnd(const char* cameraId) const;
    CLiveVideoWnd* FindVideoWndByHandle(long playHandle) const;
    // The video-running and recording flags of the camera's pane; both false without one.
    void GetVideoWndFlags(const char* cameraId, bool* running, bool* recording) const;
    void SelectVideoWndOfCamera(const char* cameraId);
    // The pane under a screen point: the pane itself, a window inside it or a bar floating
    // over it; null elsewhere.
    CLiveVideoWnd* PaneAt(POINT screen) const;
    bool IsAnyVideoOpen() const;
    // Events 1 to 9 of a camera: the pane's part now; the device panel and the control bar
    // take theirs once they are there.
    void ReportCameraEvent(const char* cameraId, int event);
    void EndTalkback();
    // The host shows or hides the page.
    void OnPluginShown(bool show);
    // The host is about to exit: no more camera events, no pane bars, no cycling.
    void OnPluginClosing();
    // The host's window moved: the bars floating over the panes follow them.
    void RelayoutPaneBars();
    CDlgCommonInfoTip* InfoTip() const { return m_pInfoTip.get(); }
    // The PTZ panel, made with the grid's window; null before and after.
    CDlgPtzCtrl* PtzPanel() const { return m_pPtzPanel.get(); }

    // The business manager's notices, on the GUI thread.
    void ApplyPlayStatus(long playHandle, int status);
    void OnTalkbackStatus(int status);
    void OnGrabNotice(const KvDOMAIN::GrabDeviceInfo& info);
    void OnEmergencyAnswer(const std::string& cameraId, int result);
    void OnGpsInfo(const std::string& cameraId, const std::string& text);
    void OnCommonMessage(const std::string& text);

    // Camera cycling (DlgVideoViewCycle.cpp). The device panel walks the groups.
    void SetCycleGroups(ICycleGroups* groups) { m_pCycleGroups = groups; }
    // Mode 1 cycles the selected pane, mode 2 the whole grid; the interval in seconds.
    void StartCycle(int mode, int interval) override;
    // Ends the whole grid's cycle or the selected pane's; the panes keep their videos.
    void StopCycle() override;
    bool IsSelectedPaneCycling() override;
    // The control bar's previous and next page: the whole grid's, or the selected pane's when
    // it cycles.
    void CyclePage(bool forward) override;
    // The link to the platform: a whole-grid cycle pauses and comes back with it.
    void OnLinkLost();
    void OnLinkRestored();
    CycleThread& GetCycleThread() { return *m_pCycleThread; }

    // ICycleProc, on the GUI thread as the cycle worker asks.
    bool CyclePrevPage(const char* group, char* firstParent, char* firstCamera, char* lastParent,
                       char* lastCamera, const std::atomic<bool>* stop) override;
    bool CycleNextPage(const char* group, char* firstParent, char* firstCamera, char* lastParent,
                       char* lastCamera, const std::atomic<bool>* stop) override;
    bool CyclePrevInPane(const char* group, char* parent, char* camera, int paneNumber,
                         const std::atomic<bool>* stop) override;
    bool CycleNextInPane(const char* group, char* parent, char* camera, int paneNumber,
                         const std::atomic<bool>* stop) override;
    void CloseAllForCycle(const std::atomic<bool>* stop) override;
    void CloseForCycle(int paneNumber) override;

    // What the panes ask of the grid.
    void ShowPtzPanel(int paneNumber) override;
    void OnVideoOpened(const char* cameraId, long playHandle) override;
    void OnVideoClosed(const char* cameraId, long playHandle) override;
    void OnRecordState(const char* cameraId, long playHandle, bool on) override;
    void OnSoundState(const char* cameraId, long playHandle, bool on) override;
    void OnTalkState(const char* cameraId, bool on) override;
    void StopTalkback() override;
    bool IsCameraShown(const char* cameraId) override;
    bool HasBusiness(int, int, int) override { return m_pBusiness != nullptr; }
    void SelectCameraInTree(const char* cameraId) override;

    // The control bars (DlgVideoViewBars.cpp): the page's bar, and the floating host that
    // carries it in full screen, made with the grid's window.
    void SetCtrlBar(CDlgLiveVideoCtrlBar* bar) { m_pCtrlBar = bar; }
    CDlgLiveVideoCtrBarFloat* FloatCtrlBar() const { return m_pFloatCtrlBar.get(); }
    void HideFloatControlBar();
    // The selected pane's flags into the bar in use.
    void SyncBarsWithSelection();
    // The talking camera's name when a talkback runs; false with name unchanged otherwise.
    bool GetTalkbackCameraName(std::string& name) const;
    // Setting MaxPreview as a number; 16 when it cannot be read.
    int MaxPreviewCount() const;
    // The view restore (Restore/DlgVideoViewRestore.cpp).
    // The page was opened by the host: the first open restores the last view, later ones
    // reopen the panes stored when it was hidden; mode 1 (an alarm's) does neither.
    void OnPageOpened(int mode);
    void RestorePreview();
    void ReopenSavedPanes();
    // The page was hidden: the pane list goes to the business manager, the panes close.
    void HideView();
    // The view goes: with ResetPreview on, the layout mode and the pane list are written.
    void SaveView();
    void CollectViewStatus(std::vector<KvDOMAIN::ViewStatus>& out);
    void StoreViewStatus();
    void SetRedocked() { m_bRedocked = true; }
    void RememberOfflinePane(const char* cameraId);
    void ReopenOfflinePane(const char* cameraId);
    bool TakeOfflinePane(const char* cameraId, KvDOMAIN::ViewStatus& out);
    // One reopen attempt, on the GUI thread: true when the entry is done with.
    bool ReopenInPane(int paneNumber, const char* cameraId);
    // Camera cycling runs in some pane.
    bool IsCycleRunning() const;
    lumet::PreviewResetThread& ResetThread() { return *m_pResetThread; }
    lumet::PreviewStatusThread& StatusThread() { return *m_pStatusThread; }

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;

private:
    struct Slot {
        RECT rc{};
        std::unique_ptr<CLiveVideoWnd> pWnd;
    };

    // Dragging a pane onto another (DlgVideoViewDrag.cpp).
    void OnPanePressed(int paneNumber, POINT screen);
    void DetectPaneDrag(int paneNumber, POINT screen);

    void CalcLayout();
    void ApplyLayout();
    void DrawPaneFrames(CDC& dc);
    bool CopyFolderSetting(int id, char* buffer, int size) const;
    // The cursor over a pane (1) or out of it (2), told to the page.
    void TellPageOfCursor(int where);
    void ShowInfoTip(const std::string& text);
    // Takes the camera out of the registry and closes its pane (a takeover).
    void CloseOpenedVideo(const char* cameraId);
    // False when the tree is still loading and the state has to wait for it.
    bool TellCameraTree(const char* cameraId, int event);
    // The PTZ panel's part (DlgVideoViewPtz.cpp).
    void CreatePtzPanel();
    void DestroyPtzPanel();
    void SyncPtzPanel();
    void HidePtzPanel();
    void PlacePtzPanel();
    // The page moved or switched full screen: a shown panel goes along, or out of the way.
    void FollowWithPtzPanel();
    // A video closed: the panel goes when it was the selected pane's or the panel's camera.
    void HidePtzPanelFor(const char* cameraId);

    std::array<Slot, lumet::kMaxPanes> m_slots;
    lumet::LayoutState m_layout;
    ViewStyle m_viewStyle;
    PlayChildWndStyle m_paneStyle;
    IBusiness* m_pBusiness = nullptr;  // not owned
    CDlgLiveVideo* m_pPage = nullptr;  // not owned
    bool m_bFullScreen = false;
    std::mutex m_createLock;  // guards the slots' panes while they are made
    OpenedVideoRegistry m_openedVideos;
    lumet::RealPlayStatusTask m_statusTask;
    std::unique_ptr<CDlgCommonInfoTip> m_pInfoTip;
    std::unique_ptr<CDlgPtzCtrl> m_pPtzPanel;
    bool m_bClosing = false;
    bool m_bDragging = false;
    int m_nPressedPane = 0;  // the pane the left button is held on, 0 for none
    POINT m_ptPressed{};     // screen coordinates
    POINT m_ptDragStart{};   // grid coordinates
    ICameraTree* m_pCameraTree = nullptr;  // not owned

    void CreateFloatCtrlBar();
    void DestroyFloatCtrlBar();
    // Full screen: the host shows while the cursor is in the grid's lowest five pixels.
    void UpdateFloatControlBar(POINT screen);
    // A camera event to the bar in use: the floating host's in full screen, else the page's.
    void TellCtrlBar(int event);
    CDlgLiveVideoCtrlBar* m_pCtrlBar = nullptr;  // not owned
    std::unique_ptr<CDlgLiveVideoCtrBarFloat> m_pFloatCtrlBar;
    // The view restore; the workers go before the calls they wait on.
    lumet::GuiCalls m_guiCalls;
    std::unique_ptr<lumet::PreviewResetThread> m_pResetThread;
    std::unique_ptr<lumet::PreviewStatusThread> m_pStatusThread;
    int m_bFirstOpenDone = 0;
    bool m_bHidden = false;
    bool m_bRedocked = false;
    std::vector<KvDOMAIN::ViewStatus> m_offlinePanes;
    ICycleGroups* m_pCycleGroups = nullptr;  // not owned
    bool m_bCycleInterrupted = false;
    // Last: stopped before the panes and the rest it switches go.
    std::unique_ptr<CycleThread> m_pCycleThread;
};
