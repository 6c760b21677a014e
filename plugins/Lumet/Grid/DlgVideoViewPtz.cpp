// The grid's part in the PTZ panel: made and destroyed with the grid's window, shown for a
// pane, following the selected pane while shown, hidden when that pane's video closes and
// whenever the page is shown or hidden.
#include <cstring>

#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/LumetModule.h"
#include "plugins/Lumet/Ptz/DlgPtzCtrl.h"

namespace {

// The panel's top stands this far above the page's bottom edge.
constexpr int kPanelAboveBottom = 440;

}  // namespace

void CDlgVideoView::CreatePtzPanel() {
    m_pPtzPanel = std::make_unique<CDlgPtzCtrl>(this);
    m_pPtzPanel->SetBusiness(m_pBusiness);
    m_pPtzPanel->SetSkinModule(lumet::SkinModule());
    if (!m_pPtzPanel->Create(this)) {
        m_pPtzPanel.reset();
        return;
    }
    m_pPtzPanel->SetShown(false);
}

void CDlgVideoView::DestroyPtzPanel() {
    if (m_pPtzPanel == nullptr) return;
    m_pPtzPanel->DestroyWindow();
    m_pPtzPanel.reset();
}

void CDlgVideoView::ShowPtzPanel(int paneNumber) {
    CLiveVideoWnd* pane = GetVideoWnd(paneNumber);
    if (m_pPtzPanel == nullptr || pane == nullptr) return;
    m_pPtzPanel->SetCameraId(pane->CameraId());
    m_pPtzPanel->EnableControls(pane->IsVideoRunning());
    PlacePtzPanel();
    m_pPtzPanel->SetShown(true);
}

// At the page's left edge, its top this far above the page's bottom, wherever the page is.
void CDlgVideoView::PlacePtzPanel() {
    CWnd* page = GetParent() != nullptr ? GetParent() : this;
    CRect pageRect;
    page->GetWindowRect(&pageRect);
    m_pPtzPanel->SetWindowPos(0, pageRect.left, pageRect.bottom - kPanelAboveBottom, 0, 0,
                              SWP_NOSIZE);
}

void CDlgVideoView::FollowWithPtzPanel() {
    if (m_pPtzPanel == nullptr || !m_pPtzPanel->IsShown()) return;
    // The grid alone fills the screen: the panel would only cover the pictures.
    if (m_bFullScreen)
        HidePtzPanel();
    else
        PlacePtzPanel();
}

void CDlgVideoView::SyncPtzPanel() {
    if (m_pPtzPanel == nullptr || !m_pPtzPanel->IsShown()) return;
    CLiveVideoWnd* pane = GetVideoWnd(GetSelected());
    if (pane == nullptr) return;
    m_pPtzPanel->SetCamera(pane->CameraId(), pane->IsVideoRunning());
}

void CDlgVideoView::HidePtzPanel() {
    if (m_pPtzPanel != nullptr && m_pPtzPanel->IsShown()) m_pPtzPanel->SetShown(false);
}

void CDlgVideoView::HidePtzPanelFor(const char* cameraId) {
    if (m_pPtzPanel == nullptr || cameraId == nullptr) return;
    CLiveVideoWnd* selected = GetVideoWnd(GetSelected());
    const bool selectedCamera =
        selected != nullptr && std::strcmp(selected->CameraId(), cameraId) == 0;
    if (selectedCamera || std::strcmp(m_pPtzPanel->GetCameraId(), cameraId) == 0) HidePtzPanel();
}
