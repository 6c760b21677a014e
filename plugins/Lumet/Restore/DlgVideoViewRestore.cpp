// The live view's part in bringing the last view back: the pane list kept by the business
// manager while the page is hidden and written to the local database when the view goes, the
// layout restored at the first open, and panes of cameras that went offline and came back.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Business/IBusiness.h"
#include "Business/Settings.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Grid/LayoutModes.h"

namespace {

constexpr int kAlarmOpen = 1;

// False covers both a missing business object and a failed read, so callers use the value only
// after true.
bool SettingText(IBusiness* business, int id, KvDOMAIN::Cavel& out) {
    return business != nullptr && business->GetCavel(id, out) == 0;
}

// Only the exact text "1" turns the restore on; a setting that cannot be read counts as off. True
// also proves that business is not null, which lets RestorePreview and SaveView use m_pBusiness
// without a test of their own.
bool ResetPreviewOn(IBusiness* business) {
    KvDOMAIN::Cavel setting;
    return SettingText(business, Setting::kResetPreview, setting) &&
           std::strcmp(setting.PrimaryValue, "1") == 0;
}

KvDOMAIN::ViewStatus StatusOf(const CLiveVideoWnd& pane) {
    KvDOMAIN::ViewStatus v;
    v.WndNo = pane.Number();
    std::snprintf(v.CameraId, sizeof v.CameraId, "%s", pane.CameraId());
    v.IsRecording = pane.IsVideoRunning() && pane.IsRecording();
    return v;
}

}  // namespace

// Closed panes are left out, and WndNo keeps each place: in a layout of four with panes 1 and 3
// open, the list holds two entries numbered 1 and 3.
void CDlgVideoView::CollectViewStatus(std::vector<KvDOMAIN::ViewStatus>& out) {
    out.clear();
    int mode = 0;
    GetLayoutMode(&mode, nullptr);
    const int count = lumet::PaneCount(mode);
    for (int n = 1; n <= count; ++n) {
        const CLiveVideoWnd* pane = GetVideoWnd(n);
        if (pane != nullptr && pane->IsOpened()) out.push_back(StatusOf(*pane));
    }
}

void CDlgVideoView::StoreViewStatus() {
    std::vector<KvDOMAIN::ViewStatus> panes;
    CollectViewStatus(panes);
    if (m_pBusiness != nullptr) m_pBusiness->SetViewStatusList(panes);
}

void CDlgVideoView::OnPageOpened(int mode) {
    if (GetSafeHwnd() == 0) return;
    m_bHidden = false;
    // An alarm opening leaves m_bFirstOpenDone alone, so the restore still waits for the first
    // ordinary opening.
    if (mode == kAlarmOpen) return;
    if (m_bFirstOpenDone == 0) {
        m_bFirstOpenDone = 1;
        RestorePreview();
        return;
    }
    // HideView keeps the videos open while m_bRedocked is set, so there is nothing to reopen. The
    // flag is cleared below and spares one opening only.
    if (!m_bRedocked) ReopenSavedPanes();
    m_bRedocked = false;
}

// The layout is set before the panes are reopened, because the saved entries name panes by number
// and those panes have to exist.
void CDlgVideoView::RestorePreview() {
    if (!ResetPreviewOn(m_pBusiness)) return;
    KvDOMAIN::Cavel viewMode;
    if (!SettingText(m_pBusiness, Setting::kViewMode, viewMode)) return;
    const int mode = std::atoi(viewMode.PrimaryValue);
    // A number outside the table makes no panes and leaves the layout as it is.
    if (lumet::PaneCount(mode) > 0) SetLayoutMode(mode, false);
    if (m_pBusiness->GetPreviewData() == 0) ReopenSavedPanes();
}

// Opens nothing itself: the entries are handed to m_pResetThread.
void CDlgVideoView::ReopenSavedPanes() {
    if (m_pBusiness == nullptr) return;
    std::vector<KvDOMAIN::ViewStatus> panes;
    m_pBusiness->GetViewStatusList(panes);
    m_pResetThread->AddEntries(std::move(panes));
}

// The list must be collected before CloseAllVideo, since closed panes are not recorded. Remembered
// offline panes are dropped, so a camera that returns later is not reopened from them.
void CDlgVideoView::HideView() {
    m_bHidden = true;
    m_pStatusThread->StopThread();
    std::vector<KvDOMAIN::ViewStatus> panes;
    CollectViewStatus(panes);
    if (m_pBusiness != nullptr) m_pBusiness->SetViewStatusList(panes);
    if (!m_bRedocked) CloseAllVideo();
    m_offlinePanes.clear();
}

void CDlgVideoView::SaveView() {
    if (!ResetPreviewOn(m_pBusiness)) return;
    int mode = 0;
    GetLayoutMode(&mode, nullptr);
    KvDOMAIN::Cavel setting;
    std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%d", mode);
    m_pBusiness->SetCavel(Setting::kViewMode, setting);
    // If the layout setting cannot be saved, the pane list is not written either.
    if (m_pBusiness->SaveCavel() != 0) return;
    // After a hide the list was stored then, and the panes are closed since.
    if (!m_bHidden) StoreViewStatus();
    m_pBusiness->SavePreviewData();
}

// Call this while the pane still holds the camera, because the pane is found by camera id; without
// a match nothing is remembered.
void CDlgVideoView::RememberOfflinePane(const char* cameraId) {
    if (const CLiveVideoWnd* pane = FindVideoWnd(cameraId)) m_offlinePanes.push_back(StatusOf(*pane));
}

// Hands over the first entry of that camera and removes it, so each entry is used once. out is
// blanked first and stays blank when false is returned.
bool CDlgVideoView::TakeOfflinePane(const char* cameraId, KvDOMAIN::ViewStatus& out) {
    out = KvDOMAIN::ViewStatus();
    if (cameraId == nullptr) return false;
    for (auto it = m_offlinePanes.begin(); it != m_offlinePanes.end(); ++it) {
        if (std::strcmp(it->CameraId, cameraId) == 0) {
            out = *it;
            m_offlinePanes.erase(it);
            return true;
        }
    }
    return false;
}

void CDlgVideoView::ReopenOfflinePane(const char* cameraId) {
    KvDOMAIN::ViewStatus pane;
    if (TakeOfflinePane(cameraId, pane)) m_pResetThread->AddEntry(pane);
}

bool CDlgVideoView::IsCycleRunning() const {
    return m_pCycleThread != nullptr && !m_pCycleThread->IsStopped();
}

// True means that nothing is left to do, which includes a closing view, a running cycle and a pane
// already open. False means that the pane does not exist or the video did not open.
bool CDlgVideoView::ReopenInPane(int paneNumber, const char* cameraId) {
    if (m_bClosing || GetSafeHwnd() == 0) return true;
    if (IsCycleRunning()) return true;
    CLiveVideoWnd* pane = GetVideoWnd(paneNumber);
    if (pane == nullptr) return false;
    if (pane->IsOpened()) return true;
    const long handle = pane->OpenVideo(cameraId);
    // Only a negative handle is a failure; 0 is registered like any other.
    if (handle < 0) return false;
    m_openedVideos.AddOpenedVideo(cameraId,
                                  std::make_shared<COpenedVideoInfo>(cameraId, handle, pane));
    return true;
}
