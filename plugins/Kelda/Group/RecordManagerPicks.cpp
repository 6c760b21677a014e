// The device panel's search button and the cameras picked for a query.
#include <algorithm>
#include <map>
#include <set>

#include "DeviceTree/Loaders/KvObjects.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"

namespace {

constexpr UINT kDoubleClicked = 5;  // BN_DOUBLECLICKED

}  // namespace

BOOL CDlgRecordManagerGroup::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kSearchButtonId &&
        (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == kDoubleClicked)) {
        OnSearchButton();
        return TRUE;
    }
    return CDevicePanelDialog::OnCommand(wParam, lParam);
}

// The button searches the box's text as it stands; it does not switch to the result list.
void CDlgRecordManagerGroup::OnSearchButton() {
    const std::string text = search_.GetEdit().GetWindowText();
    if (text.empty() || text == CSearchEdit::kHint) {
        ShowNotice(m_hSkin, this, "请输入关键字!");
        return;
    }
    if (Workers() != nullptr) Workers()->Search(text);
}

void CDlgRecordManagerGroup::GetCheckedCameras(std::vector<std::string>& cameras) {
    cameras.clear();
    if (InSearchMode()) {
        CollectSelectedInList(cameras);
        return;
    }
    std::vector<std::string> whole;
    for (HTREEITEM item = tree_.GetRootItem(); item != 0; item = tree_.GetNextSiblingItem(item))
        CollectCheckedInTree(item, cameras, whole);
    AddCamerasBelow(whole, cameras);
}

// A department counts as ticked when it and everything below it is: a parent shows a tick as
// soon as one of its children has one.
bool CDlgRecordManagerGroup::IsWhollyChecked(HTREEITEM item) {
    if (!tree_.GetCheck(item)) return false;
    for (HTREEITEM child = tree_.GetChildItem(item); child != 0;
         child = tree_.GetNextSiblingItem(child))
        if (!IsWhollyChecked(child)) return false;
    return true;
}

void CDlgRecordManagerGroup::CollectCheckedInTree(HTREEITEM item,
                                                  std::vector<std::string>& cameras,
                                                  std::vector<std::string>& whole) {
    const auto* node = reinterpret_cast<KvNodeData*>(tree_.GetItemData(item));
    if (node != nullptr && node->GetType() == KvNodeType::kDepartmentCamera) {
        if (tree_.GetCheck(item)) cameras.emplace_back(node->GetId());
        return;
    }
    if (node != nullptr && node->GetType() == KvNodeType::kDepartment && IsWhollyChecked(item))
        whole.emplace_back(node->GetId());
    for (HTREEITEM child = tree_.GetChildItem(item); child != 0;
         child = tree_.GetNextSiblingItem(child))
        CollectCheckedInTree(child, cameras, whole);
}

// A ticked department stands for every camera below it, also those the tree does not hold:
// hidden while offline, in a department left out for that, or added after the tree was built.
// They follow the tree's cameras, in the order of their identifiers.
void CDlgRecordManagerGroup::AddCamerasBelow(const std::vector<std::string>& whole,
                                             std::vector<std::string>& cameras) {
    if (whole.empty() || business_ == nullptr) return;
    std::map<std::string, KvDOMAIN::Department> departments;
    std::map<std::string, KvDOMAIN::Camera> all;
    business_->GetDepartmentRsrc(departments);
    business_->GetCamerRsrc(all);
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
    const std::vector<std::string>& ids = RowIds();
    const int rows = std::min<int>(m_list.GetItemCount(), static_cast<int>(ids.size()));
    for (int row = 0; row < rows; ++row)
        if (m_list.GetItemState(row, LVIS_SELECTED) != 0) cameras.push_back(ids[row]);
}

void CDlgRecordManagerGroup::ClearAllChecks() {
    for (HTREEITEM item = tree_.GetRootItem(); item != 0; item = tree_.GetNextSiblingItem(item))
        UncheckSubtree(item);
}

void CDlgRecordManagerGroup::UncheckSubtree(HTREEITEM item) {
    if (tree_.GetCheck(item)) tree_.SetCheck(item, FALSE);
    for (HTREEITEM child = tree_.GetChildItem(item); child != 0;
         child = tree_.GetNextSiblingItem(child))
        UncheckSubtree(child);
}
