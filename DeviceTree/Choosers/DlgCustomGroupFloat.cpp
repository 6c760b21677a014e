/*
 * Fills a tree with custom groups delivered by a loader thread and gives back the id of the one
 * picked. Each group goes under its parent and is sorted among its siblings by name. The loader
 * thread writes the item maps and the window's thread reads them, both under treeLock_. Expanding
 * an item is posted through gui_ instead of being done while placing.
 */
#include "DeviceTree/Choosers/DlgCustomGroupFloat.h"

#include "DeviceTree/Loaders/KvObjects.h"
#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Tree/SkinLook.h"

namespace {

constexpr DWORD kGroupTreeStyle =
    WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

}  // namespace

CDlgCustomGroupFloat::CDlgCustomGroupFloat(CWnd* parent) : CDlgBaseMode(kTemplateId, parent) {
    RegisterEmptyTemplate(kTemplateId, WS_POPUP | WS_SYSMENU, 160, 198);
}

// Stops the loader while the tree, the maps and the lock that its callbacks use still exist.
CDlgCustomGroupFloat::~CDlgCustomGroupFloat() { loader_.Stop(); }

BOOL CDlgCustomGroupFloat::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetDialogCaption(*this, "自定义组列表");
    CreateControls();
    Layout();
    // The loader needs its source and receiver before StartLoad, since groups may be delivered
    // from then on.
    loader_.business = business_;
    loader_.receiver = this;
    loader_.StartLoad();
    return TRUE;
}

void CDlgCustomGroupFloat::CreateControls() {
    const HMODULE skin = GetSkinModule();
    // The size is a placeholder; Layout gives the controls their real places.
    tree_.Create(kGroupTreeStyle, CRect(0, 0, 20, 20), this, kTreeId);
    ApplyBaseTreeStyle(tree_, skin);
    CreateSkinButton(okButton_, this, kOkId, "确认", skin);
    CreateSkinButton(cancelButton_, this, kCancelId, "取消", skin);
}

void CDlgCustomGroupFloat::Layout() {
    const CRect c = ChooserInner(*this);
    PlaceButtonPair(okButton_, cancelButton_, c);
    tree_.MoveWindow(c.left, c.top, c.Width(), c.Height() - 38);
}

BOOL CDlgCustomGroupFloat::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kOkId:
            ChooseSelected(true);
            return TRUE;
        case kCancelId:
            OnCancel();
            return TRUE;
        default:
            return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

BOOL CDlgCustomGroupFloat::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kTreeId && header->code == NM_DBLCLK) {
        ChooseSelected(false);
        return TRUE;
    }
    return CDlgBaseMode::OnNotify(wParam, lParam, result);
}

void CDlgCustomGroupFloat::ChooseSelected(bool endWithoutChoice) {
    const std::string id = GroupIdOf(tree_.GetSelectedItem());
    // OK closes the dialog even with nothing selected, and chosenGroupId then keeps the value it
    // had.
    if (id.empty() && !endWithoutChoice) return;  // a double click on nothing
    if (!id.empty()) chosenGroupId = id;
    EndDialog(IDOK);
}

bool CDlgCustomGroupFloat::OnCustomGroupAdded(KvDOMAIN::CustomGroup& group) {
    KvMutexGuard guard(treeLock_);
    // A group already placed counts as handled, so a repeated delivery adds no second item.
    if (groupItems_.count(group.GroupId) != 0) return true;
    HTREEITEM parent = TVI_ROOT;
    if (!IsRootParentId(group.ParentID)) {
        const auto found = groupItems_.find(group.ParentID);
        // The parent has no item yet; false tells the caller that the group was not placed.
        if (found == groupItems_.end()) return false;
        parent = found->second;
    }
    // Siblings in byte order of their names, namesakes in arrival order.
    auto& siblings = siblingNames_[parent];
    const std::string name = group.Name;
    const auto place = siblings.upper_bound(name);
    // upper_bound finds the first larger name, and the new item goes after the entry before that.
    // With A, B and C present, a second B finds C and lands after the first B.
    const HTREEITEM after = place == siblings.begin() ? TVI_FIRST : std::prev(place)->second;
    std::string label;
    FormatToString(label, "%s", group.Name);
    const HTREEITEM item =
        tree_.InsertItemEx(parent, label.c_str(), kGroupImage, kGroupSelectedImage, -1, -1, after);
    if (item == 0) return false;
    // The maps are filled only after the insert succeeded, so no id ever points to a null item.
    FloatItemData& data = itemData_[item];
    data.kind = FloatItemData::kCustomGroup;
    data.id = group.GroupId;
    groupItems_[group.GroupId] = item;
    siblings.emplace(name, item);
    if (parent != TVI_ROOT) {
        CCustomTreeCtrl* tree = &tree_;
        gui_.Post([tree, parent] { tree->ExpandItem(parent); });
    }
    return true;
}

size_t CDlgCustomGroupFloat::PlacedGroupCount() {
    KvMutexGuard guard(treeLock_);
    return groupItems_.size();
}

std::string CDlgCustomGroupFloat::GroupIdOf(HTREEITEM item) {
    if (item == 0) return std::string();
    // The loader may be adding entries while the user clicks, so the lookup takes the lock and
    // returns a copy of the id.
    KvMutexGuard guard(treeLock_);
    const auto found = itemData_.find(item);
    return found == itemData_.end() ? std::string() : found->second.id;
}
