#include "plugins/Panox/Strategy/DlgDecStrategyMgr.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/PanoxTemplates.h"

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
    return TRUE;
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
