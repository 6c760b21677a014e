/*
 * Builds the download panel's four children and the bar, places them and takes them down again.
 * The business object, host and skin have to be set before the window is created, because
 * OnInitDialog hands them to the children. Every size change runs Layout, which splits the
 * right-hand side by the stored ratio; dragging the bar updates that ratio and moves only the two
 * neighbouring lists. The children are also published through the module pointers, which are
 * cleared before the children go.
 */
#include "plugins/Kelda/Panel/DlgRecordDownload.h"

#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"
#include "plugins/Kelda/KeldaTemplates.h"
#include "plugins/Kelda/ModulePointers.h"
#include "plugins/Kelda/Panel/HasWindow.h"
#include "plugins/Kelda/Panel/PlainPanels.h"
#include "plugins/Kelda/Panel/RecordDownloadLayout.h"
#include "plugins/Kelda/Query/DlgRecordSelector.h"
#include "plugins/Kelda/Results/DlgRecordInfoView.h"

namespace {

// Made hidden at (0, 0, 0, 0) and shown: the first size places it.
template <typename T>
bool Place(T& child, CWnd* parent) {
    // On failure the caller drops the object and its member stays null, which is why later uses
    // test the child for a window first.
    if (!child.Create(parent)) return false;
    child.MoveWindow(0, 0, 0, 0);
    child.ShowWindow(SW_SHOW);
    return true;
}

// Moves the top edge by topDelta and the bottom edge by bottomDelta, each on its own. With top 100
// and height 200, deltas of 20 and 0 give top 120 and height 180, so the bottom stays at 300.
void MoveEdges(CWnd* child, int topDelta, int bottomDelta) {
    CRect r;
    child->GetWindowRect(&r);
    child->GetParent()->ScreenToClient(&r);
    child->MoveWindow(r.left, r.top + topDelta, r.Width(), r.Height() - topDelta + bottomDelta);
}

}  // namespace

CDlgRecordDownload::CDlgRecordDownload() : CPlugInPage(kelda::kRecordDownloadTemplate) {
    kelda::RegisterKeldaTemplates();
}

// Members are freed after this body, so the shared pointers are already null by then, even if
// OnDestroy never ran.
CDlgRecordDownload::~CDlgRecordDownload() { kelda::PublishPanels(nullptr, nullptr, nullptr); }

BOOL CDlgRecordDownload::Create(CWnd* parent) {
    return CDialog::Create(kelda::kRecordDownloadTemplate, parent);
}

BOOL CDlgRecordDownload::OnInitDialog() {
    CPlugInPage::OnInitDialog();
    if (m_pGroup == nullptr) {
        auto group = std::make_unique<CDlgRecordManagerGroup>();
        group->SetBusiness(m_pBusiness);
        group->SetSkinModule(m_hSkin);
        if (Place(*group, this)) m_pGroup = std::move(group);
    }
    if (m_pSelector == nullptr) {
        auto selector = std::make_unique<CDlgRecordSelector>();
        selector->SetBusiness(m_pBusiness);
        selector->SetSkinModule(m_hSkin);
        if (Place(*selector, this)) m_pSelector = std::move(selector);
    }
    if (m_pInfoView == nullptr) {
        auto results = std::make_unique<CDlgRecordInfoView>();
        results->SetBusiness(m_pBusiness, m_pHost);
        results->SetSkinModule(m_hSkin);
        if (Place(*results, this)) m_pInfoView = std::move(results);
    }
    if (m_splitter.GetSafeHwnd() == 0 && m_splitter.Create(this, CRect(0, 0, 10, 0)))
        m_splitter.ShowWindow(SW_SHOW);
    if (m_pDownloadView == nullptr) {
        auto downloads = std::make_unique<CDlgDownloadInfoView>();
        downloads->SetBusiness(m_pBusiness);
        downloads->SetSkinModule(m_hSkin);
        if (Place(*downloads, this)) m_pDownloadView = std::move(downloads);
    }
    // A child that could not be created is published as null.
    kelda::PublishPanels(m_pGroup.get(), m_pInfoView.get(), m_pDownloadView.get());
    return TRUE;
}

// The lists and the bar get no command of their own: as child windows they disappear and reappear
// with the panel.
void CDlgRecordDownload::ShowPanel(bool show) {
    const int command = show ? SW_SHOW : SW_HIDE;
    ShowWindow(command);
    if (kelda::HasWindow(m_pSelector.get())) m_pSelector->ShowWindow(command);
    if (!kelda::HasWindow(m_pGroup.get())) return;
    m_pGroup->ShowWindow(command);
    // Posts only when the device panel's setting differs from the one last seen. The stored value
    // starts as true, so a first show with counts off posts once, and the next show with counts
    // still off posts nothing.
    if (show && m_pGroup->ShowsCameraCounts() != m_bShowsCounts) {
        m_bShowsCounts = m_pGroup->ShowsCameraCounts();
        PostMessage(kCountDisplayMessage, 0, 0);
    }
}

void CDlgRecordDownload::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgRecordDownload::Layout() {
    CRect client;
    GetClientRect(&client);
    const kelda::RecordDownloadLayout l = kelda::CalcRecordDownloadLayout(client, m_fRatio);
    if (kelda::HasWindow(m_pGroup.get())) m_pGroup->MoveWindow(&l.group);
    if (kelda::HasWindow(m_pSelector.get())) m_pSelector->MoveWindow(&l.selector);
    if (kelda::HasWindow(m_pInfoView.get())) m_pInfoView->MoveWindow(&l.results);
    // The bar's range is renewed with its position, since both are calculated from the current
    // client size.
    if (m_splitter.GetSafeHwnd() != 0) {
        m_splitter.MoveWindow(&l.splitter);
        m_splitter.SetRange(l.rangeLower, l.rangeUpper);
    }
    if (kelda::HasWindow(m_pDownloadView.get())) m_pDownloadView->MoveWindow(&l.downloads);
}

// Takes the new ratio from the bar's present top in client coordinates, so the next Layout keeps
// the operator's split. A delta of 15 lowers the bottom of the results by 15 and the top of the
// downloads by 15; their outer edges stay put.
void CDlgRecordDownload::OnSplitterMoved(int delta) {
    CRect bar;
    m_splitter.GetWindowRect(&bar);
    ScreenToClient(&bar);
    CRect client;
    GetClientRect(&client);
    m_fRatio = kelda::SplitterRatioAfterDrag(bar.top, client.Height());
    if (kelda::HasWindow(m_pInfoView.get())) MoveEdges(m_pInfoView.get(), 0, delta);
    if (kelda::HasWindow(m_pDownloadView.get())) MoveEdges(m_pDownloadView.get(), delta, 0);
    Invalidate();
    UpdateWindow();
}

void CDlgRecordDownload::OnDestroy() {
    CDialog::OnDestroy();
    // Cleared before any child is destroyed, so code that runs during the teardown gets null
    // instead of a panel that is half gone.
    kelda::PublishPanels(nullptr, nullptr, nullptr);
    // The download list goes first: its teardown keeps the live rows and ends the downloads.
    for (CWnd* child : std::initializer_list<CWnd*>{m_pDownloadView.get(), m_pInfoView.get(),
                                                   m_pSelector.get(), m_pGroup.get()}) {
        if (kelda::HasWindow(child)) child->DestroyWindow();
    }
    // The objects are freed only after all the windows are destroyed, so each child's own teardown
    // still finds its siblings' objects alive.
    m_pDownloadView.reset();
    m_pInfoView.reset();
    m_pSelector.reset();
    m_pGroup.reset();
}
