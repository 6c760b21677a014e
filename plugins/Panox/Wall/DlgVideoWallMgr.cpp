#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/PanoxTemplates.h"

CDlgVideoWallMgr* g_pVideoWallMgr = nullptr;

CDlgVideoWallMgr::CDlgVideoWallMgr() : CDialog(panox::kVideoWallMgrTemplate) {
    panox::RegisterPanoxTemplates();
}

CDlgVideoWallMgr::~CDlgVideoWallMgr() {
    if (g_pVideoWallMgr == this) g_pVideoWallMgr = nullptr;
}

BOOL CDlgVideoWallMgr::Create(CWnd* parent) {
    return CDialog::Create(panox::kVideoWallMgrTemplate, parent);
}

BOOL CDlgVideoWallMgr::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "DecodeWall", "DlgMgr", style))
        m_bkColor = style.bkColor;
    return TRUE;
}

void CDlgVideoWallMgr::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
}

BOOL CDlgVideoWallMgr::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

// Nothing may reach the view through the global once its window went.
void CDlgVideoWallMgr::OnDestroy() {
    if (g_pVideoWallMgr == this) g_pVideoWallMgr = nullptr;
    CDialog::OnDestroy();
}
