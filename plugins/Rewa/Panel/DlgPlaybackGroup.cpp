/*
 * Lets the user pick cameras from a tree of departments or from a list of search results, and
 * reports the picked ids. OnInitDialog builds both controls with the list hidden; OpenWnd then
 * registers for updates and has the workers load the contents. GetCheckedCameras reads whichever
 * control is in use at the time of the call.
 */
#include "plugins/Rewa/Panel/DlgPlaybackGroup.h"

#include <algorithm>
#include <mutex>

#include "DeviceTree/Tree/SkinLook.h"
#include "UiKit/SkinXml.h"

namespace {

constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;
constexpr DWORD kListStyle = WS_CHILD | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED |
                             LVS_SHOWSELALWAYS;
constexpr DWORD kListExStyle = 0x2024;  // check boxes, full-row selection

}  // namespace

CDlgPlaybackGroup::CDlgPlaybackGroup() : CDevicePanelDialog(kTemplateId) {
    // Several panels can be made in one process, but the template needs registering just once.
    static std::once_flag once;
    std::call_once(once, [] { RegisterDialogTemplate(kTemplateId, DialogTemplate{WS_CHILD, 0, 0, 0}); });
}

BOOL CDlgPlaybackGroup::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgPlaybackGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    CreateSearchBox(skin_, 0);

    tree_.Create(kTreeStyle, CRect(0, 0, 0, 0), this, kTreeId);
    ApplyBaseTreeStyle(tree_, skin_);
    ApplyTreeCheckImages(tree_, kCheckImages);
    TreeStyle treeStyle;
    SkinXml::GetInstance()->GetBaseTreeStyle(treeStyle);
    tree_.SetButtonImages(kExtraImages, 2, treeStyle.buttonMaskColor.ToColorRef());
    tree_.SetButtonImageIndexes(0, 1);
    tree_.SetFocus();

    // The module is set before LoadCheckImages below, which takes its images by resource id.
    list_.SetResourceModule(skin_);
    list_.Create(kListStyle, CRect(0, 0, 0, 0), this, kListId);
    list_.InsertCheckColumn();
    list_.LoadCheckImages(kItemImages, 22, RGB(255, 0, 255));
    list_.SetCheckImages(18, 19, 20, 21);
    list_.SetExtendedStyle(kListExStyle);
    ListCtrlStyle listStyle;
    if (SkinXml::GetInstance()->GetBaseCheckBoxListStyle(listStyle)) {
        list_.SetBkColor(listStyle.bkColor.ToColorRef());
        list_.SetTextColor(listStyle.cellTextColor.ToColorRef());
        list_.SetHeaderTextColor(listStyle.headerTextColor.ToColorRef());
    }
    // The tree is the first view; the list has a place only while a search is on.
    list_.ShowWindow(SW_HIDE);

    CreateContents();
    return TRUE;
}

// The first successful call does the opening; later ones just let the workers follow a changed
// count setting. The result is 0 in each case, so it tells the caller nothing.
int CDlgPlaybackGroup::OpenWnd() {
    if (open_count_ != 0) {
        CheckCountSetting();
        return 0;
    }
    // Leaves open_count_ at 0, so a later call can still open the panel once the workers exist.
    if (Workers() == nullptr) return 0;
    open_count_ = 1;
    // Registered before the load starts, so that a change announced during loading already has its
    // listener.
    if (business_ != nullptr) RegisterListeners({UpdateData::kCameras, UpdateData::kDepartments});
    Workers()->StartLoad();
    return 0;
}

void CDlgPlaybackGroup::ShowPanel(bool shown) {
    ShowWindow(shown ? SW_SHOW : SW_HIDE);
    // The count setting may have changed while the panel was hidden.
    if (shown) CheckCountSetting();
}

void CDlgPlaybackGroup::CheckCountSetting() {
    if (Workers() != nullptr) Workers()->FollowCountSetting();
}

// Fills ids in the order shown on screen, top to bottom, after dropping what the caller had in it.
// Without contents the result is empty.
void CDlgPlaybackGroup::GetCheckedCameras(std::vector<std::string>& ids) {
    ids.clear();
    const CDevicePanelTree* contents = Contents();
    if (contents == nullptr) return;
    if (InSearchMode()) {
        // Row n of the list belongs to RowIds()[n]; here a row counts as picked by its
        // LVIS_SELECTED state.
        const std::vector<std::string>& rows = RowIds();
        for (size_t row = 0; row < rows.size(); ++row)
            if (list_.GetItemState(static_cast<int>(row), LVIS_SELECTED) != 0)
                ids.push_back(rows[row]);
        return;
    }
    std::vector<HTREEITEM> stack;
    std::vector<HTREEITEM> roots;
    for (HTREEITEM item = tree_.GetRootItem(); item != 0; item = tree_.GetNextSiblingItem(item))
        roots.push_back(item);
    // Pushed in reverse because the stack hands out the last one first: roots A and B go in as B,
    // A and come out as A, B. An explicit stack also keeps deep trees from using up the call
    // stack.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        const HTREEITEM item = stack.back();
        stack.pop_back();
        const std::string camera = contents->CameraIdOf(item);
        if (!camera.empty()) {
            // Ids are not compared, so a camera ticked in two places of the tree is listed twice.
            if (tree_.GetCheck(item)) ids.push_back(camera);
            continue;
        }
        // An item without a camera id is a branch: its own check is not read, only the cameras
        // below it count.
        std::vector<HTREEITEM> children;
        for (HTREEITEM c = tree_.GetChildItem(item); c != 0; c = tree_.GetNextSiblingItem(c))
            children.push_back(c);
        for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(*c);
    }
}

void CDlgPlaybackGroup::ClearChecks() {
    const HTREEITEM first = tree_.GetRootItem();
    if (first == 0) return;
    tree_.SetCheck(first, FALSE);
    tree_.SetChildrenCheck(first, FALSE);
    tree_.Invalidate(FALSE);
}

std::string CDlgPlaybackGroup::GetCameraName(const std::string& id) {
    KvDOMAIN::Camera camera;
    // An empty id, no business layer and an unknown camera all give an empty name.
    if (id.empty() || business_ == nullptr || !business_->GetCamera(id.c_str(), camera)) return "";
    return camera.Name;
}
