/*
 * Builds the search box, the tree and the hidden result list, and takes a dragged camera to the
 * wall. OnInitDialog makes the controls, ShowPanel registers for updates and starts the load once,
 * and OnDrop turns a tree item or a list row into a camera id for the cell under the pointer.
 */
#include "plugins/Panox/Panel/DlgDeviceGroup.h"

#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/Pointer.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/Wall/DecSubScreenWnd.h"

namespace {

constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_SHOWSELALWAYS;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT |
                             LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED;  // no header: its height is 0

}  // namespace

// The template has to be registered before Create asks for it by the same id.
CDlgDeviceGroup::CDlgDeviceGroup() : CDevicePanelDialog(kTemplateId) {
    RegisterEmptyTemplate(kTemplateId, WS_CHILD, 0, 0);
}

BOOL CDlgDeviceGroup::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgDeviceGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    const HMODULE skin = panox::ImageModule();
    CreateSearchBox(skin, WS_TABSTOP);

    tree_.Create(kTreeStyle, CRect(0, 0, 0, 0), this, kTreeId);
    ApplyBaseTreeStyle(tree_, skin);
    TreeStyle treeStyle;
    SkinXml::GetInstance()->GetBaseTreeStyle(treeStyle);
    tree_.SetItemImages(kItemImages, kItemImageCount, treeStyle.itemMaskColor.ToColorRef());
    tree_.SetButtonImages(kExtraImages, kExtraImageCount, treeStyle.buttonMaskColor.ToColorRef());
    tree_.SetButtonImageIndexes(0, 1);
    tree_.SetDragListener(this);
    tree_.SetFocus();

    list_.SetSkinModule(skin);
    list_.Create(kListStyle, CRect(0, 0, 0, 0), this, kListId);
    // Hidden at first: the tree and the list are given no place here, and the tree is the one that
    // shows until a search.
    list_.ShowWindow(SW_HIDE);
    ListCtrlStyle listStyle;
    if (SkinXml::GetInstance()->GetBaseCheckBoxListStyle(listStyle)) {
        list_.SetBkColor(listStyle.bkColor.ToColorRef());
        list_.SetTextColor(listStyle.cellTextColor.ToColorRef());
        if (listStyle.rowHeight > 0) list_.SetRowHeight(listStyle.rowHeight);
    }
    list_.SetHeaderHeightFactor(0.0f);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_.SetDragListener(this);

    CreateContents();
    return TRUE;
}

void CDlgDeviceGroup::ShowPanel() {
    SetPanelVisible(true);
    // Without workers started_ stays false, so the next showing tries again.
    if (started_ || Workers() == nullptr) return;
    started_ = true;
    if (business_ != nullptr)
        RegisterListeners({UpdateData::kDepartments, UpdateData::kCameras,
                           UpdateData::kCustomGroups, UpdateData::kGroupCameras,
                           UpdateData::kScenes, UpdateData::kSceneCameras});
    // The listeners are registered first, so an update that comes during the load finds them in
    // place. Without a business the load still starts.
    Workers()->StartLoad();
}

void CDlgDeviceGroup::SetPanelVisible(bool show) {
    visible_ = show;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show && Workers() != nullptr) Workers()->FollowCountSetting();
}

std::string CDlgDeviceGroup::RowCamera(int row) const {
    const std::vector<std::string>& ids = RowIds();
    return row >= 0 && row < static_cast<int>(ids.size()) ? ids[row] : std::string();
}

// Rows carry camera ids, not nodes: a camera that left the tree since is simply not found.
void CDlgDeviceGroup::OnDrop(int x, int y, HTREEITEM item) {
    CDevicePanelTree* contents = Contents();
    if (contents == nullptr) return;
    const int row = static_cast<int>(item);
    // List rows count from 0, so row 0 is a valid drop and only a negative one is refused; for the
    // tree 0 means no item.
    if (InSearchMode() ? row < 0 : item == 0) return;
    CWnd* target = WindowFromPoint(POINT{x, y});
    // The static_cast at the end relies on this check of the class name.
    if (target == nullptr || GetRuntimeClassName(target) != "CDecSubScreenWnd") return;
    const std::string id = InSearchMode() ? RowCamera(row) : contents->CameraIdOf(item);
    if (id.empty()) return;  // a department, or a row that is no more
    const CKvCameraNode* camera = contents->FindCamera(id);
    if (camera == nullptr) return;
    // An offline camera is refused with a notice and never reaches the cell.
    if (camera->GetState() != CKvCameraNode::kOnline) {
        ShowNotice(panox::ImageModule(), this, "摄像机不在线！");
        return;
    }
    static_cast<CDecSubScreenWnd*>(target)->DropCamera(id);
}
