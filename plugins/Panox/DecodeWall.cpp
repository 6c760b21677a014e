/*
 * Makes the page on demand and gives each new one the business interface.
 */
#include "plugins/Panox/DecodeWall.h"

CDlgDecodeWall* CDecodeWall::Page() {
    if (CDlgDecodeWall* page = m_page.Existing()) return page;
    CDlgDecodeWall* page = m_page.Get();
    page->SetBusiness(m_pBusiness);
    return page;
}
