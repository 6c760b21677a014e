#include "plugins/Panox/Strategy/DlgDecStrategyMgr.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/PanoxTemplates.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

CDlgDecStrategyMgr::CDlgDecStrategyMgr() : CDialog(panox::kDecStrategyMgrTemplate) {
    panox::RegisterPanoxTemplates();
}

CDlgDecStrategyMgr::~CDlgDecStrategyMgr() = default;

BOOL CDlgDecStrategyMgr::Create(CWnd* parent) {
    return CDialog::Create(panox::kDecStrategyMgrTemplate, parent);
}

BOOL CDlgDecStrategyMgr::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "DecodeWall", "DlgMgr", style))
        m_bkColor = style.bkColor;
    if (m_pStrategyGroup == nullptr) {
        m_pStrategyGroup = std::make_unique<CDlgStrategyGroup>();
        m_pStrategyGroup->SetBusiness(m_pBusiness);
        g_pStrategyGroup = m_pStrategyGroup.get();
        if (m_pStrategyGroup->Create(this)) m_pStrategyGroup->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

bool CDlgDecStrategyMgr::StrategyGroupHasWindow() const {
    return m_pStrategyGroup != nullptr && m_pStrategyGroup->GetSafeHwnd() != 0;
}

void CDlgDecStrategyMgr::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (StrategyGroupHasWindow()) m_pStrategyGroup->MoveWindow(0, 0, cx, cy);
}

// The tree goes with the pane, and the view's selections with it.
void CDlgDecStrategyMgr::OnDestroy() {
    if (m_pStrategyGroup != nullptr) {
        if (g_pVideoWallMgr != nullptr) g_pVideoWallMgr->SetSelectionTarget(0);
        if (m_pStrategyGroup->GetSafeHwnd() != 0) m_pStrategyGroup->DestroyWindow();
        m_pStrategyGroup.reset();
    }
    CDialog::OnDestroy();
}

void CDlgDecStrategyMgr::ShowDevicePanel(bool /*show*/) {}

void CDlgDecStrategyMgr::HidePanels() {}

int CDlgDecStrategyMgr::PreTranslateHostMessage(const MSG* msg) {
    if (msg == nullptr) return -1;
    return 0;
}

void CDlgDecStrategyMgr::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
}

BOOL CDlgDecStrategyMgr::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }
