#include "plugins/Panox/DecodeWall.h"

#include "plugins/Panox/DlgDecodeWall.h"

CDecodeWall::CDecodeWall(IBusiness* business) : m_pDlg(std::make_unique<CDlgDecodeWall>()) {
    m_pDlg->SetBusiness(business);
}

// The window goes first, taking the panes with it, then the object.
CDecodeWall::~CDecodeWall() {
    if (HasWindow()) m_pDlg->DestroyWindow();
}

bool CDecodeWall::HasWindow() const { return m_pDlg != nullptr && m_pDlg->GetSafeHwnd() != 0; }
