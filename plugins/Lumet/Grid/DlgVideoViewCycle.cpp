// The grid's part in camera cycling: starting and stopping from the control bar, and the
// switches the cycle worker asks for, carried out by the device panel's walks.
#include "UiKit/DlgMessage.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/LumetModule.h"

// Turns the start, stop and page commands into calls on the cycle worker, and passes the switches
// the worker needs on to m_pCycleGroups. There are two modes: a grid cycle covers the grid as a
// whole, while pane cycles are kept by pane number, so there the commands act on the selected
// pane. A lost link stops every cycle, and only a grid cycle is marked to be resumed. The stop
// flag travels with each switch so that a long walk can be cut short.
void CDlgVideoView::StartCycle(int mode, int interval) {
    std::string group;
    bool hasCameras = false;
    if (m_pCycleGroups != nullptr) {
        m_pCycleGroups->GetSelectedCycleGroup(group, hasCameras);
        // An empty name means no group is chosen. It is tested before hasCameras so that the user
        // gets the message that fits.
        if (group.empty()) {
            ShowNotice(lumet::SkinModule(), nullptr, "请选择轮巡组！");
            return;
        }
        if (!hasCameras) {
            ShowNotice(lumet::SkinModule(), nullptr, "该组无轮巡摄像机~");
            return;
        }
    }
    if (mode == CycleThread::kModeGrid) {
        m_pCycleThread->SetGridCycle(group.c_str(), interval);
    } else if (mode == CycleThread::kModePane) {
        // A group that is already cycling is refused here, so a second pane cannot take it up.
        // Grid mode has no such test.
        if (m_pCycleThread->IsGroupCycling(group.c_str())) {
            ShowNotice(lumet::SkinModule(), nullptr, "该组已在轮巡！");
            return;
        }
        m_pCycleThread->AddPaneCycle(group.c_str(), m_layout.Selected(), interval);
    }
}

void CDlgVideoView::StopCycle() {
    const int mode = m_pCycleThread->GetMode();
    if (mode == CycleThread::kModeGrid) {
        // The marks go, the videos stay.
        const std::atomic<bool> stopped{true};
        // The flag is already true, so CloseAllForCycle clears the marks in its first loop and
        // leaves the second at its first slot, before a video is closed.
        CloseAllForCycle(&stopped);
        m_pCycleThread->Stop();
    } else if (mode == CycleThread::kModePane) {
        const int selected = m_layout.Selected();
        if (!m_pCycleThread->IsPaneCycling(selected)) return;
        if (CLiveVideoWnd* pane = GetVideoWnd(selected)) pane->SetCycling(false);
        m_pCycleThread->RemovePaneCycle(selected);
    }
}

// In grid mode the selection does not matter: while the worker runs, whichever pane is selected
// counts as cycling. In pane mode the answer depends on the selected pane's number.
bool CDlgVideoView::IsSelectedPaneCycling() {
    switch (m_pCycleThread->GetMode()) {
        case CycleThread::kModeGrid:
            return !m_pCycleThread->IsStopped();
        case CycleThread::kModePane:
            return m_pCycleThread->IsPaneCycling(m_layout.Selected());
        default:
            return false;
    }
}

void CDlgVideoView::CyclePage(bool forward) {
    // Paging needs a running cycle. After this test exactly one of the four conditions below
    // holds.
    if (!IsSelectedPaneCycling()) return;
    const bool grid = m_pCycleThread->GetMode() == CycleThread::kModeGrid;
    if (grid && forward) m_pCycleThread->GridNext();
    if (grid && !forward) m_pCycleThread->GridPrevious();
    if (!grid && forward) m_pCycleThread->PaneNext(m_layout.Selected());
    if (!grid && !forward) m_pCycleThread->PanePrevious(m_layout.Selected());
}

void CDlgVideoView::OnLinkLost() {
    if (m_pCycleThread->IsStopped()) return;
    // Only grid mode sets the mark, so pane cycles ended by the loss are not taken up again by
    // OnLinkRestored. The mode is read before StopAll ends the cycles.
    if (m_pCycleThread->GetMode() == CycleThread::kModeGrid) m_bCycleInterrupted = true;
    m_pCycleThread->StopAll();
    SyncBarsWithSelection();
}

void CDlgVideoView::OnLinkRestored() {
    if (!m_bCycleInterrupted) return;
    // Cleared before resuming, so a second restore notice without a new loss in between does
    // nothing.
    m_bCycleInterrupted = false;
    SyncBarsWithSelection();
    m_pCycleThread->Resume();
}

bool CDlgVideoView::CyclePrevPage(const char* group, char* firstParent, char* firstCamera,
                                  char* lastParent, char* lastCamera,
                                  const std::atomic<bool>* stop) {
    // Without the device panel the answer is false and the four id buffers stay untouched. The
    // other three forwarders follow the same rule.
    return m_pCycleGroups != nullptr &&
           m_pCycleGroups->CyclePrevPage(group, firstParent, firstCamera, lastParent, lastCamera,
                                         stop);
}

bool CDlgVideoView::CycleNextPage(const char* group, char* firstParent, char* firstCamera,
                                  char* lastParent, char* lastCamera,
                                  const std::atomic<bool>* stop) {
    return m_pCycleGroups != nullptr &&
           m_pCycleGroups->CycleNextPage(group, firstParent, firstCamera, lastParent, lastCamera,
                                         stop);
}

bool CDlgVideoView::CyclePrevInPane(const char* group, char* parent, char* camera,
                                    int paneNumber, const std::atomic<bool>* stop) {
    return m_pCycleGroups != nullptr &&
           m_pCycleGroups->CyclePrevInPane(group, parent, camera, paneNumber, stop);
}

bool CDlgVideoView::CycleNextInPane(const char* group, char* parent, char* camera,
                                    int paneNumber, const std::atomic<bool>* stop) {
    return m_pCycleGroups != nullptr &&
           m_pCycleGroups->CycleNextInPane(group, parent, camera, paneNumber, stop);
}

void CDlgVideoView::CloseAllForCycle(const std::atomic<bool>* stop) {
    // The marks are cleared in a pass of their own, so they are gone from every pane even when the
    // closing below is cut short.
    for (Slot& slot : m_slots)
        if (slot.pWnd != nullptr) slot.pWnd->SetCycling(false);
    for (Slot& slot : m_slots) {
        // Read before each pane: if stop is raised after two panes, the rest keep their videos. A
        // null stop closes every opened pane.
        if (stop != nullptr && *stop) return;
        if (slot.pWnd == nullptr || !slot.pWnd->IsOpened()) continue;
        slot.pWnd->CloseVideo();
        slot.pWnd->SetCycling(false);
    }
}

void CDlgVideoView::CloseForCycle(int paneNumber) {
    CLiveVideoWnd* pane = GetVideoWnd(paneNumber);
    // A pane that is not opened is left as it is, its cycling mark included.
    if (pane == nullptr || !pane->IsOpened()) return;
    pane->CloseVideo();
    pane->SetCycling(false);
}
