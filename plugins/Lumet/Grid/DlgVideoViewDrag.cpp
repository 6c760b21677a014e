// The grid's part in dragging a pane onto another: the drag starts when the pressed pane is
// moved past the system's drag distance, shows the drag cursor while the grid holds the
// mouse, and the release over another pane exchanges the two pictures.
#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "Platform/Ui/Pointer.h"
#include "UiKit/SkinXml.h"
#include "plugins/Common/SkinCursor.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/LumetModule.h"

namespace {

constexpr int kDragCursor = 1012;
// A release closer than this to the start in both directions is a click, not a drop.
constexpr int kDropDistance = 6;

}  // namespace

CLiveVideoWnd* CDlgVideoView::PaneAt(POINT screen) const {
    CWnd* wnd = WindowFromPoint(screen);
    for (; wnd != nullptr && wnd != this; wnd = wnd->GetParent()) {
        if (GetRuntimeClassName(wnd) == "CLiveVideoWnd") return static_cast<CLiveVideoWnd*>(wnd);
        // The tool and title bars float over their pane: a drop on them is a drop on it.
        for (int number = 1; number <= lumet::kMaxPanes; ++number) {
            CLiveVideoWnd* pane = GetVideoWnd(number);
            if (pane != nullptr && pane->OwnsBar(wnd)) return pane;
        }
    }
    return nullptr;
}

void CDlgVideoView::OnPanePressed(int paneNumber, POINT screen) {
    m_nPressedPane = paneNumber;
    m_ptPressed = screen;
}

// The system's drag detection, as the panes report their mouse: the left button is held on the
// pane (pressed there, not yet released) and the cursor left the drag distance around the press.
void CDlgVideoView::DetectPaneDrag(int paneNumber, POINT screen) {
    if (m_bDragging || m_nPressedPane != paneNumber) return;
    CLiveVideoWnd* pane = GetVideoWnd(paneNumber);
    if (pane == nullptr || pane->IsPtzDragging()) return;
    const int distance = QApplication::startDragDistance();
    if (std::abs(static_cast<int>(screen.x - m_ptPressed.x)) < distance &&
        std::abs(static_cast<int>(screen.y - m_ptPressed.y)) < distance)
        return;
    SetCapture();
    m_bDragging = true;
    m_ptDragStart = m_ptPressed;
    ScreenToClient(&m_ptDragStart);
    // The module's skin is the style reader's too; a grid made outside the module has only that.
    const HMODULE skin = lumet::SkinModule() != 0 ? lumet::SkinModule()
                                                  : SkinXml::GetInstance()->GetSkinModule();
    plugin::SetSkinCursor(*this, skin, kDragCursor);
}

void CDlgVideoView::OnLButtonUp(UINT flags, CPoint point) {
    m_nPressedPane = 0;
    if (!m_bDragging) {
        CDialog::OnLButtonUp(flags, point);
        return;
    }
    if (QWidget* widget = GetQWidget()) widget->unsetCursor();
    ReleaseCapture();
    m_bDragging = false;
    if (std::abs(static_cast<int>(point.x - m_ptDragStart.x)) < kDropDistance &&
        std::abs(static_cast<int>(point.y - m_ptDragStart.y)) < kDropDistance) {
        CDialog::OnLButtonUp(flags, point);
        return;
    }
    POINT screen{point.x, point.y};
    ClientToScreen(&screen);
    CLiveVideoWnd* target = PaneAt(screen);
    if (target == nullptr) return;
    const int number = target->Number();
    if (number != GetSelected()) {
        SwapVideoWnd(GetSelected(), number);
        m_layout.Select(number);
        SyncBarsWithSelection();
        Invalidate(FALSE);
    }
    CDialog::OnLButtonUp(flags, point);
}
