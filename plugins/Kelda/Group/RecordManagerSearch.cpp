// The device panel's keyword search and the cameras picked for a query.
#include <cstring>
#include <map>
#include <set>

#include "DeviceTree/Loaders/KvObjects.h"
#include "DeviceTree/Search/KeywordRules.h"
#include "DeviceTree/Search/LettersManager.h"
#include "DeviceTree/Search/SerchKeyWordThread.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"

namespace {

// The panel walks the camera map in stretches, so that the GUI thread, which may wait for
// the map, never waits long.
constexpr size_t kSearchStretch = 500;

}  // namespace

LRESULT CDlgRecordManagerGroup::OnSearchText(const char* text) {
    const std::string keyword = text != nullptr ? text : "";
    {
        std::lock_guard<std::mutex> guard(m_searchLock);
        m_searchText = LowerGbk(keyword);
    }
    m_bSearchMode = !keyword.empty();
    m_tree.ShowWindow(m_bSearchMode ? SW_HIDE : SW_SHOW);
    m_list.ShowWindow(m_bSearchMode ? SW_SHOW : SW_HIDE);
    if (m_tree.GetSafeHwnd() == 0) return 1;
    if (!m_bSearchMode) {
        if (m_tree.GetRootItem() != 0) m_tree.SelectItem(m_tree.GetRootItem());
    } else {
        m_pSearchThread->Search(LowerGbk(keyword), 1);
    }
    return 1;
}

void CDlgRecordManagerGroup::OnSearchButton() {
    const std::string text = m_search.GetEdit().GetWindowText();
    if (text.empty() || text == CSearchEdit::kHint) {
        ShowNotice(m_hSkin, this, "请输入关键字!");
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_searchLock);
        m_searchText = LowerGbk(text);
    }
    m_pSearchThread->Search(LowerGbk(text), 0);
}

int CDlgRecordManagerGroup::OnSearchResult(const char* keyword, unsigned char,
                                           const std::atomic<unsigned char>*, void* context) {
    if (context == nullptr || keyword == nullptr) return 0;
    static_cast<CDlgRecordManagerGroup*>(context)->FillSearchResults(keyword);
    return 0;
}

std::string CDlgRecordManagerGroup::SearchText() const {
    std::lock_guard<std::mutex> guard(m_searchLock);
    return m_searchText;
}

bool CDlgRecordManagerGroup::MatchKeyword(const std::string& keyword, const std::string& name) {
    return SubstringRuleMatches(*CLettersManager::GetInstance(), keyword, name);
}

void CDlgRecordManagerGroup::FillSearchResults(const std::string& keyword) {
    std::vector<std::string> ids, names;
    std::string from;  // the map is walked from here, a stretch at a time
    bool more = true;
    while (more) {
        if (SearchText() != keyword) return;  // the operator typed on: a newer search runs
        KvMutexGuard cameras(m_cameraLock);
        auto it = from.empty() ? m_cameras.begin() : m_cameras.upper_bound(from);
        for (size_t n = 0; it != m_cameras.end() && n < kSearchStretch; ++it, ++n) {
            if (MatchKeyword(keyword, it->second.node->GetName())) {
                ids.push_back(it->first);
                names.push_back(it->second.node->GetName());
            }
            from = it->first;
        }
        more = it != m_cameras.end();
    }
    m_pGui->Post([this, keyword, ids = std::move(ids), names = std::move(names)] {
        if (SearchText() != keyword) return;  // a newer keyword's rows come later
        m_list.SetRedraw(FALSE);
        m_list.DeleteAllItems();
        m_listIds = ids;
        for (size_t row = 0; row < names.size(); ++row)
            m_list.InsertItem(static_cast<int>(row), names[row].c_str());
        m_list.SetRedraw(TRUE);
        m_list.Invalidate(FALSE);
    });
}

bool CDlgRecordManagerGroup::IsSearching() const { return m_pSearchThread->IsSearching(); }

void CDlgRecordManagerGroup::GetCheckedCameras(std::vector<std::string>& cameras) {
    cameras.clear();
    if (m_bSearchMode) {
        CollectSelectedInList(cameras);
        return;
    }
    std::vector<std::string> whole;
    for (HTREEITEM item = m_tree.GetRootItem(); item != 0; item = m_tree.GetNextSiblingItem(item))
        CollectCheckedInTree(item, cameras, whole);
    AddCamerasBelow(whole, cameras);
}

// A department counts as ticked when it and everything below it is: a parent shows a tick as
// soon as one of its children has one.
bool CDlgRecordManagerGroup::IsWhollyChecked(HTREEITEM item) {
    if (!m_tree.GetCheck(item)) return false;
    for (HTREEITEM child = m_tree.GetChildItem(item); child != 0;
         child = m_tree.GetNextSiblingItem(child))
        if (!IsWhollyChecked(child)) return false;
    return true;
}

void CDlgRecordManagerGroup::CollectCheckedInTree(HTREEITEM item,
                                                  std::vector<std::string>& cameras,
                                                  std::vector<std::string>& whole) {
    const auto* node = reinterpret_cast<KvNodeData*>(m_tree.GetItemData(item));
    if (node != nullptr && node->GetType() == KvNodeType::kDepartmentCamera) {
        if (m_tree.GetCheck(item)) cameras.emplace_back(node->GetId());
        return;
    }
    if (node != nullptr && node->GetType() == KvNodeType::kDepartment && IsWhollyChecked(item))
        whole.emplace_back(node->GetId());
    for (HTREEITEM child = m_tree.GetChildItem(item); child != 0;
         child = m_tree.GetNextSiblingItem(child))
        CollectCheckedInTree(child, cameras, whole);
}

// A ticked department stands for every camera below it, also those the tree does not hold:
// hidden while offline, in a department left out for that, or added after the tree was built.
// They follow the tree's cameras, in the order of their identifiers.
void CDlgRecordManagerGroup::AddCamerasBelow(const std::vector<std::string>& whole,
                                             std::vector<std::string>& cameras) {
    if (whole.empty() || m_pBusiness == nullptr) return;
    std::map<std::string, KvDOMAIN::Department> departments;
    std::map<std::string, KvDOMAIN::Camera> all;
    m_pBusiness->GetDepartmentRsrc(departments);
    m_pBusiness->GetCamerRsrc(all);
    const std::set<std::string> ticked(whole.begin(), whole.end());
    std::set<std::string> taken(cameras.begin(), cameras.end());
    for (const auto& [id, camera] : all) {
        if (taken.count(id) != 0) continue;
        std::string up = camera.ParentGroupID;
        // A parent chain that loops ends after as many steps as there are departments.
        for (size_t steps = 0; steps <= departments.size() && !up.empty(); ++steps) {
            if (ticked.count(up) != 0) {
                cameras.push_back(id);
                taken.insert(id);
                break;
            }
            const auto found = departments.find(up);
            if (found == departments.end() || IsRootParentId(found->second.ParentID)) break;
            up = found->second.ParentID;
        }
    }
}

void CDlgRecordManagerGroup::CollectSelectedInList(std::vector<std::string>& cameras) {
    const int rows = std::min<int>(m_list.GetItemCount(), static_cast<int>(m_listIds.size()));
    for (int row = 0; row < rows; ++row)
        if (m_list.GetItemState(row, LVIS_SELECTED) != 0) cameras.push_back(m_listIds[row]);
}

void CDlgRecordManagerGroup::ClearAllChecks() {
    for (HTREEITEM item = m_tree.GetRootItem(); item != 0; item = m_tree.GetNextSiblingItem(item))
        UncheckSubtree(item);
}

void CDlgRecordManagerGroup::UncheckSubtree(HTREEITEM item) {
    if (m_tree.GetCheck(item)) m_tree.SetCheck(item, FALSE);
    for (HTREEITEM child = m_tree.GetChildItem(item); child != 0;
         child = m_tree.GetNextSiblingItem(child))
        UncheckSubtree(child);
}
