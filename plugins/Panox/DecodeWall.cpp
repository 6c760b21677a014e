#include "plugins/Panox/DecodeWall.h"

#include "plugins/Panox/DlgDecodeWall.h"

CDecodeWall::CDecodeWall(IBusiness* business) : m_pBusiness(business) {}

CDlgDecodeWall* CDecodeWall::Page() {
    if (m_pDlg != nullptr && m_pageAlive.isNull()) (void)m_pDlg.release();  // went with its host
    if (m_pDlg == nullptr) {
        m_pDlg = std::make_unique<CDlgDecodeWall>();
        m_pageAlive = m_pDlg->GetQWidget();
        m_pDlg->SetBusiness(m_pBusiness);
    }
    return m_pDlg.get();
}

// The window goes first, taking the panes with it, then the object.
CDecodeWall::~CDecodeWall() {
    if (m_pDlg != nullptr && m_pageAlive.isNull()) {
        (void)m_pDlg.release();  // gone with the host's window
        return;
    }
    if (HasWindow()) m_pDlg->DestroyWindow();
}

bool CDecodeWall::HasWindow() const {
    return m_pDlg != nullptr && !m_pageAlive.isNull() && m_pDlg->GetSafeHwnd() != 0;
}
