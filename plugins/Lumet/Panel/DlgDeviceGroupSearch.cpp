// The device panel's keyword search with its result list, and the offline filter's commands.
#include <algorithm>

#include "DeviceTree/Search/KeywordRules.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"

void CDlgDeviceGroup::OnSearchText(const std::string& text) {
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> guard(m_searchLock);
        m_strSearch = text;
        generation = ++m_searchGeneration;
    }
    if (text.empty()) {
        m_search.Cancel();
        m_bSearching = false;
        m_findList.ShowWindow(SW_HIDE);
        m_tree.ShowWindow(SW_SHOW);
        m_tree.SelectItem(m_tree.GetRootItem());
        return;
    }
    m_bSearching = true;
    m_tree.ShowWindow(SW_HIDE);
    m_findList.ShowWindow(SW_SHOW);
    // The prepared names answer well within a keystroke, sooner than a thread could be woken;
    // the search thread prepares them first when they are not ready.
    if (m_departments != nullptr && m_searchIndex.IsCurrent()) {
        const unsigned build = m_searchIndex.Find(LowerGbk(text), m_foundRows);
        ShowFoundRows(generation, build);
        return;
    }
    m_search.Search(text, 0);
}

bool CDlgDeviceGroup::IsSearchShown() {
    std::lock_guard<std::mutex> guard(m_searchLock);
    return m_bSearching && m_shownGeneration == m_searchGeneration;
}

int CDlgDeviceGroup::OnSearchResult(const char* keyword, unsigned char /*mode*/,
                                    const std::atomic<unsigned char>* stopFlag, void* user) {
    auto* panel = static_cast<CDlgDeviceGroup*>(user);
    if (panel != nullptr && keyword != nullptr) panel->FillFindList(keyword, stopFlag);
    return 0;
}

// On the search thread, while the prepared names are not ready: they are made, then matched;
// the rows go to the GUI thread with the number of the search they answer, and a later search
// makes them stale there.
void CDlgDeviceGroup::FillFindList(const std::string& keyword,
                                   const std::atomic<unsigned char>* stopFlag) {
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> guard(m_searchLock);
        if (keyword != m_strSearch) return;
        generation = m_searchGeneration;
    }
    if (m_departments == nullptr || m_bClosing) return;
    // Before the tree was built, or while the letters table was still loading.
    if (!m_searchIndex.IsCurrent()) BuildSearchIndex();
    if (m_bClosing || (stopFlag != nullptr && *stopFlag != 0)) return;
    std::vector<uint32_t> rows;
    const unsigned build = m_searchIndex.Find(LowerGbk(keyword), rows);
    m_gui->Post([this, generation, build, rows = std::move(rows)]() mutable {
        {
            std::lock_guard<std::mutex> guard(m_searchLock);
            if (generation != m_searchGeneration || !m_bSearching) return;
        }
        m_foundRows = std::move(rows);
        ShowFoundRows(generation, build);
    });
}

bool CDlgDeviceGroup::TreeCameraName(const std::string& cameraId, std::string& name) {
    bool found = false;
    m_departments->VisitCamera(cameraId, [&](CKvCameraNode& node, HTREEITEM) {
        name = node.GetName();
        found = true;
    });
    return found;
}

void CDlgDeviceGroup::BuildSearchIndex() {
    m_searchIndex.Build(
        m_letters.Table(), [this] { return m_departments->CameraNames(); },
        [this](const std::string& id, std::string& name) { return TreeCameraName(id, name); });
}

void CDlgDeviceGroup::RefreshSearchIndex(const std::vector<std::string>& cameraIds) {
    m_searchIndex.Refresh(cameraIds, [this](const std::string& id, std::string& name) {
        return TreeCameraName(id, name);
    });
}

// The list asks for the texts of the rows it paints: a row in view that shows the camera it
// showed keeps its pixels, as a keystroke often leaves the first rows as they were.
void CDlgDeviceGroup::ShowFoundRows(unsigned generation, unsigned build) {
    m_shownGeneration = generation;
    m_findRows.swap(m_foundRows);
    const bool sameBuild = build == m_findBuild;
    m_findBuild = build;
    // Scrolled down, the list repaints every row as it goes back to the top.
    m_findList.SetItemCountEx(static_cast<int>(m_findRows.size()), LVSICF_NOINVALIDATEALL);
    if (!sameBuild) {
        m_findList.RedrawItems(0, static_cast<int>(m_findRows.size()) - 1);
        return;
    }
    const size_t inView = static_cast<size_t>(m_findList.GetCountPerPage()) + 1;
    const size_t common = std::min({inView, m_findRows.size(), m_foundRows.size()});
    for (size_t row = 0; row < common; ++row)
        if (m_findRows[row] != m_foundRows[row])
            m_findList.RedrawItems(static_cast<int>(row), static_cast<int>(row));
}

// The name the search found; a camera the filter took out keeps it.
void CDlgDeviceGroup::DescribeFoundRow(LVDISPINFO& row) const {
    if (row.item < 0 || row.item >= static_cast<int>(m_findRows.size()) || row.subItem != 0) return;
    m_searchIndex.Name(m_findBuild, m_findRows[static_cast<size_t>(row.item)], row.text);
}

// A row's camera as the department tree holds it now; false when the filter took it out.
bool CDlgDeviceGroup::FindRowCamera(int row, KvItemInfo& out) {
    std::string id;
    if (row < 0 || row >= static_cast<int>(m_findRows.size()) || m_departments == nullptr ||
        !m_searchIndex.Id(m_findBuild, m_findRows[static_cast<size_t>(row)], id))
        return false;
    bool found = false;
    m_departments->VisitCamera(id, [&](CKvCameraNode& node, HTREEITEM) {
        DescribeTreeNode(node, out);
        found = true;
    });
    return found;
}

void CDlgDeviceGroup::OnFindListDblClk() {
    KvItemInfo camera;
    if (!FindRowCamera(m_findList.GetSelectionMark(), camera)) return;
    if (!camera.online) {
        ShowOfflineMessage();
        return;
    }
    if (m_pVideoView != nullptr) m_pVideoView->PlayVideo(camera.id.c_str());
}

// The search box keeps its text.
void CDlgDeviceGroup::OnFindListGotoTree() {
    KvItemInfo camera;
    const bool found = FindRowCamera(m_findList.GetSelectionMark(), camera);
    m_bSearching = false;
    m_findList.ShowWindow(SW_HIDE);
    m_tree.ShowWindow(SW_SHOW);
    if (found) SelectCameraItem(camera.id.c_str());
}

// A command given while a pass runs waits for it: the filter performs its requests in order.
void CDlgDeviceGroup::RequestFilter(int mode) {
    if (m_bStarted) m_filter.RequestHideShow(mode);
}
