#include "plugins/Lumet/DlgLiveVideo.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/LumetTemplates.h"
#include "plugins/Lumet/MainDialogLayout.h"

namespace {

// Moves the left edge of a child by dx, its other edges kept.
void MoveLeftEdge(CWnd* child, int dx) {
    CRect r;
    child->GetWindowRect(&r);
    child->GetParent()->ScreenToClient(&r);
    child->MoveWindow(r.left + dx, r.top, r.Width() - dx, r.Height());
}

}  // namespace

CDlgLiveVideo::CDlgLiveVideo() : CDialog(lumet::kLiveVideoTemplate) {
    lumet::RegisterLumetTemplates();
}

CDlgLiveVideo::~CDlgLiveVideo() = default;

BOOL CDlgLiveVideo::Create(CWnd* parent) {
    return CDialog::Create(lumet::kLiveVideoTemplate, parent);
}

BOOL CDlgLiveVideo::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    if (SkinXml::GetInstance()->GetWindowStyle("Base", "Dialog", "DlgPlugIn", style))
        m_bkColor = style.bkColor;
    if (m_pVideoView == nullptr) {
        auto grid = std::make_unique<CDlgVideoView>();
        grid->SetBusiness(m_pBusiness);
        if (grid->Create(this)) {
            grid->MoveWindow(0, 0, 0, 0);
            grid->ShowWindow(SW_SHOW);
            m_pVideoView = std::move(grid);
        }
    }
    if (m_splitter.GetSafeHwnd() == 0 && m_splitter.Create(this, CRect(0, 0, 0, 1)))
        m_splitter.ShowWindow(SW_SHOW);
    // The real places come with the first size.
    return TRUE;
}

void CDlgLiveVideo::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgLiveVideo::Layout() {
    CRect client;
    GetClientRect(&client);
    const lumet::MainDialogLayout layout =
        lumet::CalcMainDialogLayout(client, m_fPanelRatio, m_bFullScreen);
    if (m_pVideoView != nullptr && m_pVideoView->GetSafeHwnd() != 0)
        m_pVideoView->MoveWindow(&layout.grid);
    if (!layout.gridOnly && m_splitter.GetSafeHwnd() != 0) {
        m_splitter.MoveWindow(&layout.splitter);
        m_splitter.SetRange(layout.splitterLower, layout.splitterUpper);
    }
    Invalidate();
}

BOOL CDlgLiveVideo::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == CSplitterControl::kControlId &&
        header->code == CSplitterControl::kNotifyMoved) {
        OnSplitterMoved(reinterpret_cast<const CSplitterControl::Notify*>(lParam)->delta);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

void CDlgLiveVideo::OnSplitterMoved(int delta) {
    CRect bar;
    m_splitter.GetWindowRect(&bar);
    ScreenToClient(&bar);
    CRect client;
    GetClientRect(&client);
    m_fPanelRatio = lumet::PanelRatioAfterDrag(bar.left, client.Width());
    if (m_pVideoView != nullptr && m_pVideoView->GetSafeHwnd() != 0)
        MoveLeftEdge(m_pVideoView.get(), delta);
    Invalidate();
    UpdateWindow();
}

void CDlgLiveVideo::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
}

BOOL CDlgLiveVideo::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CDlgLiveVideo::OnDestroy() {
    CDialog::OnDestroy();
    if (m_pVideoView != nullptr) m_pVideoView->DestroyWindow();
}
