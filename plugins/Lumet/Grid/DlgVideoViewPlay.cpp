// The grid's part in putting cameras into panes: playing, swapping, closing, the registry of
// opened cameras and the panes' reports back.
#include <cstring>

#include "Business/IBusiness.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Pane/ViewShown.h"
#include "plugins/Lumet/Panel/CameraLiveState.h"

namespace {

// Keeps the panes, the registry of opened cameras, the camera tree and the control bar in step. A
// camera that is already shown is not opened twice: its pane is moved by SwapVideoWnd or left
// where it is; otherwise the target pane is closed and opened anew. The panes report back through
// the On... methods, most of which end in ReportCameraEvent, and that passes the event to tree,
// bar and pane. Once m_bClosing is set these reports are ignored. Pane numbers start at 1, so pane
// n lives in m_slots[n - 1].
bool Empty(const char* text) { return text == nullptr || text[0] == '\0'; }

}  // namespace

// Looks through all kMaxPanes numbers, not just the panes of the present layout, so a camera in a
// hidden pane is found too. A pane that is not opened does not match even if it still holds the
// id.
CLiveVideoWnd* CDlgVideoView::FindVideoWnd(const char* cameraId) const {
    if (Empty(cameraId)) return nullptr;
    for (int number = 1; number <= lumet::kMaxPanes; ++number) {
        CLiveVideoWnd* pane = GetVideoWnd(number);
        if (pane != nullptr && pane->IsOpened() && std::strcmp(pane->CameraId(), cameraId) == 0)
            return pane;
    }
    return nullptr;
}

// Unlike FindVideoWnd this does not ask for IsOpened; ApplyPlayStatus makes that test itself
// before it reports a running video.
CLiveVideoWnd* CDlgVideoView::FindVideoWndByHandle(long playHandle) const {
    for (int number = 1; number <= lumet::kMaxPanes; ++number) {
        CLiveVideoWnd* pane = m_slots[number - 1].pWnd.get();
        if (pane != nullptr && pane->PlayHandle() == playHandle) return pane;
    }
    return nullptr;
}

// Either pointer may be null when the caller does not want that flag. A camera that no pane shows
// gives false for both.
void CDlgVideoView::GetVideoWndFlags(const char* cameraId, bool* running, bool* recording) const {
    const CLiveVideoWnd* pane = FindVideoWnd(cameraId);
    if (running != nullptr) *running = pane != nullptr && pane->IsVideoRunning();
    if (recording != nullptr) *recording = pane != nullptr && pane->IsRecording();
}

void CDlgVideoView::SelectVideoWndOfCamera(const char* cameraId) {
    const CLiveVideoWnd* pane = FindVideoWnd(cameraId);
    if (pane != nullptr && pane->Number() != GetSelected()) SelectVideoWnd(pane->Number());
}

bool CDlgVideoView::IsAnyVideoOpen() const {
    for (const Slot& slot : m_slots)
        if (slot.pWnd != nullptr && slot.pWnd->IsOpened()) return true;
    return false;
}

// Returns -5 for a null id, 0 when the camera was already registered or shown, or when no pane is
// selected, and otherwise what OpenVideo returned. A registered camera stays in its place, one
// found only by its pane is moved to the selected one. Nothing is registered here.
long CDlgVideoView::PlayVideo(const char* cameraId) {
    if (cameraId == nullptr) return -5;
    OpenedVideoPtr record;
    if (m_openedVideos.FindOpenedVideo(cameraId, record)) return 0;
    if (CLiveVideoWnd* shown = FindVideoWnd(cameraId)) {
        SwapVideoWnd(shown->Number(), m_layout.Selected());
        return 0;
    }
    CLiveVideoWnd* selected = GetVideoWnd(m_layout.Selected());
    if (selected == nullptr) return 0;
    selected->CloseVideo();
    return selected->OpenVideo(cameraId);
}

long CDlgVideoView::PlayCameraVideo(const std::vector<int>& treeItems, const char* cameraId,
                                    int paneNumber) {
    if (cameraId == nullptr) return -5;
    OpenedVideoPtr record;
    if (m_openedVideos.FindOpenedVideo(cameraId, record)) {
        // The record holds the pane object, not its number, so Number() is right even after
        // earlier swaps. A camera in pane 2 asked for in pane 5 changes places with whatever pane
        // 5 held.
        if (record->m_pWnd != nullptr) SwapVideoWnd(record->m_pWnd->Number(), paneNumber);
        return 0;
    }
    CLiveVideoWnd* pane = GetVideoWnd(paneNumber);
    if (pane == nullptr) return -1;
    pane->CloseVideo();
    const long handle = pane->OpenVideo(cameraId);
    // A negative handle is a failure and goes back to the caller without a record, so the registry
    // lists only cameras that did open. Handle 0 counts as success.
    if (handle < 0) return handle;
    m_openedVideos.AddOpenedVideo(
        cameraId, std::make_shared<COpenedVideoInfo>(treeItems, cameraId, handle, pane));
    return handle;
}

int CDlgVideoView::PlayCameraList(const std::map<std::string, std::vector<int>>& cameras) {
    int pane = 1;
    // The map is walked in the order of the ids, not of the tree: "A7" and "B2" go to panes 1 and
    // 2. The single results are not looked at.
    for (const auto& [id, items] : cameras) PlayCameraVideo(items, id.c_str(), pane++);
    return 0;
}

void CDlgVideoView::PlayAlarmCameras(std::vector<std::string> cameras) {
    const int shown = FitAlarmCameras(cameras);
    for (int i = 1; i <= shown; ++i) {
        const char* id = cameras[static_cast<size_t>(i - 1)].c_str();
        if (CLiveVideoWnd* pane = FindVideoWnd(id)) {
            // The displaced picture moves to the pane the camera came from and can still be found
            // there. For the list X, Y with X in pane 3 and Y in pane 1, the first swap puts Y in
            // pane 3 and the second brings it to pane 2.
            SwapVideoWnd(pane->Number(), i);
            continue;
        }
        CLiveVideoWnd* pane = GetVideoWnd(i);
        if (pane == nullptr) continue;
        pane->CloseVideo();
        const long handle = pane->OpenVideo(id);
        if (handle >= 0)
            m_openedVideos.AddOpenedVideo(id, std::make_shared<COpenedVideoInfo>(id, handle, pane));
    }
}

// A pane that never opened may still show why (a right that could not be told): it is
// cleared with the rest.
void CDlgVideoView::CloseAllVideo() {
    // Closing all video ends every cycle.
    if (!m_pCycleThread->IsStopped()) m_pCycleThread->StopAll();
    // The cycles have to be stopped before this loop, or a running one could open its next camera
    // in a pane just closed.
    for (Slot& slot : m_slots)
        if (slot.pWnd != nullptr && slot.pWnd->GetSafeHwnd() != 0) slot.pWnd->CloseVideo();
}

// Only an opened pane moves: a drag from a pane that plays nothing changes nothing.
void CDlgVideoView::SwapVideoWnd(int paneA, int paneB) {
    // Checked before the numbers are used as indexes into m_slots.
    if (paneA == paneB || paneA < 1 || paneB < 1 || paneA > lumet::kMaxPanes ||
        paneB > lumet::kMaxPanes) {
        return;
    }
    Slot& a = m_slots[paneA - 1];
    Slot& b = m_slots[paneB - 1];
    if (a.pWnd == nullptr || b.pWnd == nullptr || !a.pWnd->IsOpened()) return;
    // The windows change slots while the rectangles stay, so the videos are not reopened. Records
    // point at the pane objects and need no update, but each window must take the number and
    // control id of its new slot.
    std::swap(a.pWnd, b.pWnd);
    a.pWnd->SetNumber(paneA);
    b.pWnd->SetNumber(paneB);
    a.pWnd->SetDlgCtrlID(CLiveVideoWnd::kFirstControlId + paneA);
    b.pWnd->SetDlgCtrlID(CLiveVideoWnd::kFirstControlId + paneB);
    for (Slot* slot : {&a, &b}) {
        slot->pWnd->MoveWindow(&slot->rc);
        // A slot with an empty rectangle has no place in the layout. If pane 2 is visible and pane
        // 7 is not, swapping them hides the window that was in 2 and shows the one that was in 7.
        slot->pWnd->ShowWindow(slot->rc.right > slot->rc.left ? SW_SHOW : SW_HIDE);
        slot->pWnd->UpdateBarLayout();
    }
    Invalidate(FALSE);
}

// An open camera's items are kept in its record once the panel found them; until then, and
// for a camera opened some other way, the panel looks them up. False while the panel's tree
// is not built.
bool CDlgVideoView::TellCameraTree(const char* cameraId, int event) {
    OpenedVideoPtr record;
    // For a camera without a record, kRunning counts as delivered without asking the panel, so the
    // caller does not queue it for the status worker.
    if (!m_openedVideos.FindOpenedVideo(cameraId, record))
        return event == lumet::CameraEvent::kRunning ||
               m_pCameraTree->UpdateCameraState(cameraId, event);
    // Once the items are known the state goes straight to them and no lookup in the tree is
    // needed.
    if (!record->m_bItemsPending) {
        m_pCameraTree->ApplyCameraStateToItems(event, record->Wnds());
        return true;
    }
    return m_pCameraTree->UpdateCameraState(cameraId, event);
}

void CDlgVideoView::ReportCameraEvent(const char* cameraId, int event) {
    if (m_bClosing) return;
    // With no pane showing the camera, whatever is reported about its video becomes kClosed: a
    // late sound-off must not look like news of an open camera. Talk events pass unchanged, since
    // a talk can go on without a pane.
    CLiveVideoWnd* pane = FindVideoWnd(cameraId);
    if (pane == nullptr && event != lumet::CameraEvent::kTalkOn &&
        event != lumet::CameraEvent::kTalkOff)
        event = lumet::CameraEvent::kClosed;
    // A tree still loading takes the state later, from the status worker.
    if (m_pCameraTree != nullptr && cameraId != nullptr && !TellCameraTree(cameraId, event))
        m_pStatusThread->PostCameraState(cameraId, event);
    // The bar gets the event as rewritten above, and gets it even when no pane shows the camera.
    TellCtrlBar(event);
    if (pane == nullptr) return;
    switch (event) {
        case lumet::CameraEvent::kRunning:
            pane->OnVideoArrived();
            pane->RefreshToolBar();
            break;
        case lumet::CameraEvent::kRecordOn:
        case lumet::CameraEvent::kRecordOff:
        case lumet::CameraEvent::kSoundOn:
        case lumet::CameraEvent::kSoundOff:
        case lumet::CameraEvent::kTalkOn:
        case lumet::CameraEvent::kTalkOff:
            pane->RefreshToolBar();
            break;
        default:
            break;
    }
}

void CDlgVideoView::EndTalkback() {
    if (m_pBusiness == nullptr) return;
    char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
    // The id is copied before the talk is stopped, because the pane, tree and bar below still need
    // it. While closing, the talk is stopped but nobody is told.
    if (!m_pBusiness->IsStartTalkBack(talking, sizeof talking)) return;
    m_pBusiness->StopTalkBack();
    if (m_bClosing) return;
    if (CLiveVideoWnd* pane = FindVideoWnd(talking)) pane->RefreshToolBar();
    // The tree hears of the end also when no pane shows the camera.
    if (m_pCameraTree != nullptr && !TellCameraTree(talking, lumet::CameraEvent::kTalkOff))
        m_pStatusThread->PostCameraState(talking, lumet::CameraEvent::kTalkOff);
    TellCtrlBar(lumet::CameraEvent::kTalkOff);
}

void CDlgVideoView::OnPluginShown(bool show) {
    lumet::SetViewShown(show);
    HidePtzPanel();
    for (Slot& slot : m_slots)
        if (slot.pWnd != nullptr && slot.pWnd->GetSafeHwnd() != 0) slot.pWnd->ApplyBarsShown(show);
}

void CDlgVideoView::OnPluginClosing() {
    // Set before the cycles are stopped, so that reports arriving from then on no longer reach the
    // tree or the bar.
    m_bClosing = true;
    for (Slot& slot : m_slots)
        if (slot.pWnd != nullptr && slot.pWnd->GetSafeHwnd() != 0) slot.pWnd->HideFloatingBars();
    if (!m_pCycleThread->IsStopped()) m_pCycleThread->StopAll();
}

void CDlgVideoView::RelayoutPaneBars() {
    if (m_bClosing) return;
    // Only the panes of the present layout are visited. A pane swapped in from outside it gets its
    // bars placed by SwapVideoWnd.
    for (int number = 1; number <= GetWndCount(); ++number)
        if (CLiveVideoWnd* pane = GetVideoWnd(number)) pane->UpdateBarLayout();
    FollowWithPtzPanel();
}

// ---- what the panes report ----

// The device panel and the control bar hear of it once they are there.
void CDlgVideoView::OnVideoOpened(const char* cameraId, long /*playHandle*/) {
    // If no pane shows the camera any more by the time the report arrives, the bar hears kClosed
    // instead of kOpened.
    if (!m_bClosing)
        TellCtrlBar(FindVideoWnd(cameraId) != nullptr ? lumet::CameraEvent::kOpened
                                                      : lumet::CameraEvent::kClosed);
}

void CDlgVideoView::OnVideoClosed(const char* cameraId, long playHandle) {
    // The order matters: while the record is still registered, TellCameraTree can reach the
    // camera's tree items through it. That is why both the close and the sound-off are reported
    // before RemoveOpenedVideo drops the record.
    ReportCameraEvent(cameraId, lumet::CameraEvent::kClosed);
    HidePtzPanelFor(cameraId);
    OnSoundState(cameraId, playHandle, false);
    m_openedVideos.RemoveOpenedVideo(cameraId);
}

void CDlgVideoView::OnRecordState(const char* cameraId, long /*playHandle*/, bool on) {
    ReportCameraEvent(cameraId, on ? lumet::CameraEvent::kRecordOn : lumet::CameraEvent::kRecordOff);
}

void CDlgVideoView::OnSoundState(const char* cameraId, long /*playHandle*/, bool on) {
    ReportCameraEvent(cameraId, on ? lumet::CameraEvent::kSoundOn : lumet::CameraEvent::kSoundOff);
}

void CDlgVideoView::OnTalkState(const char* cameraId, bool on) {
    ReportCameraEvent(cameraId, on ? lumet::CameraEvent::kTalkOn : lumet::CameraEvent::kTalkOff);
}

// Unlike EndTalkback, this sends the end of the talk through OnTalkState and so along the common
// path of ReportCameraEvent.
void CDlgVideoView::StopTalkback() {
    if (m_pBusiness == nullptr) return;
    char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
    if (!m_pBusiness->IsStartTalkBack(talking, sizeof talking)) return;
    m_pBusiness->StopTalkBack();
    OnTalkState(talking, false);
}

bool CDlgVideoView::IsCameraShown(const char* cameraId) { return FindVideoWnd(cameraId) != nullptr; }

void CDlgVideoView::SelectCameraInTree(const char* cameraId) {
    if (m_pCameraTree != nullptr) m_pCameraTree->SelectCameraItem(cameraId);
}

void CDlgVideoView::CloseCameraWentOffline(const char* cameraId) {
    if (m_bClosing || Empty(cameraId)) return;
    // Done before anything is closed, while the camera can still be traced to its pane.
    RememberOfflinePane(cameraId);
    OpenedVideoPtr record;
    m_openedVideos.TakeOpenedVideo(cameraId, record);
    // The pane is found by the camera id and not through the record, so a camera played without
    // registering is closed too, which CloseOpenedVideo does not do.
    if (CLiveVideoWnd* pane = FindVideoWnd(cameraId)) pane->CloseVideo();
    if (m_pBusiness == nullptr) return;
    char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
    // A talk with another camera is left alone. The talk need not have a pane, so it is checked
    // whether or not one was closed.
    if (m_pBusiness->IsStartTalkBack(talking, sizeof talking) &&
        std::strcmp(talking, cameraId) == 0)
        StopTalkback();
}
