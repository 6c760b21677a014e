// The device panel's window, its start and the lookups of its tree.
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"

#include <cstring>

#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Search/KeywordRules.h"
#include "DeviceTree/Search/LettersManager.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "UiKit/SkinXml.h"
#include "plugins/Kelda/KeldaTemplates.h"

namespace {

// Builds the device panel's window and drives its start. OnInitDialog makes the controls first and
// the panel's contents after them. InitDeviceTree, which needs the workers to exist, then
// registers for updates and starts the load once. The loaded objects come back through
// OnTreeLoaded and are handed on to the contents, which also answer the lookups by identifier.
// Until the contents exist, those lookups give null, 0 or an empty string.
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;
constexpr DWORD kGroupListStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS;
constexpr UINT kItemBitmap = 241;  // 22 images
constexpr UINT kCheckBitmap = 242;  // 5 images
constexpr UINT kButtonBitmap = 240;  // 2 images
constexpr UINT kListCheckBitmap = 221;
constexpr UINT kSearchImage = 691;

}  // namespace

CDlgRecordManagerGroup::CDlgRecordManagerGroup()
    : CDevicePanelDialog(kelda::kDeviceGroupTemplate) {
    kelda::RegisterKeldaTemplates();
    // Both registrations are keyed by the panel's own address.
    IDataUpdateListener::Key = reinterpret_cast<long>(this);
    IEncoderOnlineListener::Key = IDataUpdateListener::Key;
}

// CDialog::Create runs OnInitDialog before it returns, so SetSkinModule has to be called earlier:
// the search box and the images are loaded from m_hSkin there.
BOOL CDlgRecordManagerGroup::Create(CWnd* parent) {
    return CDialog::Create(kelda::kDeviceGroupTemplate, parent);
}

BOOL CDlgRecordManagerGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    CreateSearchBox(m_hSkin, WS_TABSTOP);
    DeviceGroupStyle style;
    SkinXml::GetInstance()->GetDeviceGroupStyle("Base", "Dialog", "DlgDeviceGroup", style);
    LOGFONT lf;
    // Turns a point size into pixels at 96 dpi in whole numbers: 9 gives 36 / 3 = 12, and 10 gives
    // 40 / 3 = 13. A size of zero or less falls back to 12.
    lf.lfHeight = style.fontSize > 0 ? style.fontSize * 4 / 3 : 12;
    std::strncpy(lf.lfFaceName, "宋体", LF_FACESIZE - 1);
    m_font.CreateFontIndirect(&lf);
    CreateControls();
    CreateContents();
    return TRUE;
}

void CDlgRecordManagerGroup::CreateControls() {
    m_searchButton.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                          kSearchButtonId);
    m_searchButton.LoadImageFromResource(m_hSkin, kSearchImage);
    m_searchButton.ShowWindow(SW_HIDE);

    tree_.Create(kTreeStyle, CRect(0, 0, 0, 0), this, kTreeId);
    ApplyBaseTreeStyle(tree_, m_hSkin);
    ApplyTreeCheckImages(tree_, kCheckBitmap);
    TreeStyle tree;
    SkinXml::GetInstance()->GetBaseTreeStyle(tree);
    // The image count has to agree with the bitmap's strip noted at kItemBitmap. The mask colour
    // comes from the skin.
    tree_.SetItemImages(kItemBitmap, 22, tree.itemMaskColor.ToColorRef());
    tree_.SetButtonImages(kButtonBitmap, 2, tree.buttonMaskColor.ToColorRef());
    tree_.SetButtonImageIndexes(0, 1);
    tree_.SetFocus();

    // The list is made only while it has no window, so a second run leaves the existing one and
    // its rows alone.
    if (m_list.GetSafeHwnd() == 0) {
        m_list.SetResourceModule(m_hSkin);
        m_list.Create(kGroupListStyle, CRect(0, 0, 0, 0), this, kResultListId);
        m_list.InsertCheckColumn();
        m_list.LoadCheckImages(kListCheckBitmap, 22, RGB(255, 0, 255));
        m_list.SetCheckImages(18, 19, 20, 21);
        ListCtrlStyle list;
        // When the skin has no style for this list, the colour, row height and font are left as
        // they are.
        if (SkinXml::GetInstance()->GetBaseCheckBoxListStyle(list)) {
            // The rows are painted in the list's own light grey in every skin, so the
            // skin's cell text colour (white in the dark skin) is left out.
            m_list.SetBkColor(list.bkColor.ToColorRef());
            m_list.SetRowHeight(list.rowHeight);
            m_list.SetTextFont(list.cellFontHeight, 0);
        }
        // A click anywhere in a row selects it, and the selection is what CollectSelectedInList
        // reads as the pick.
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        m_list.ShowWindow(SW_HIDE);
    }
}

void CDlgRecordManagerGroup::OnSize(UINT type, int cx, int cy) {
    CDevicePanelDialog::OnSize(type, cx, cy);
    // A size message can arrive before OnInitDialog has made the button; there is nothing to place
    // then.
    if (m_searchButton.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    // Keeps the button at the right edge: in a client area 300 wide it spans 270 to 297, leaving 3
    // pixels free.
    m_searchButton.MoveWindow(c.right - 30, c.top + 1, 27, 25);
}

int CDlgRecordManagerGroup::InitDeviceTree() {
    // Returns before m_bStarted is set, so a later call can still start the load.
    if (Workers() == nullptr) return 0;
    if (m_bStarted) {
        Workers()->FollowCountSetting();
        return 0;
    }
    m_bStarted = true;
    // Departments, then cameras.
    if (business_ != nullptr) RegisterListeners({UpdateData::kDepartments, UpdateData::kCameras});
    // Comes after the registration, so a change reported during the load already finds the panel
    // listening.
    Workers()->StartLoad();
    return 0;
}

bool CDlgRecordManagerGroup::ShowsCameraCounts() const { return !OnlineCamerasOnly(business_); }

bool CDlgRecordManagerGroup::OnTreeLoaded(KvObjectList& roots) {
    // Without contents there is nothing to build, and the load is answered as handled.
    return Contents() == nullptr || Contents()->OnTreeLoaded(roots);
}

LRESULT CDlgRecordManagerGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCountDisplayMessage) {
        // The switch of the count display changes label texts only, so the groups are relabelled
        // in place and the tree is not loaded again.
        if (Contents() != nullptr) Contents()->RelabelGroups();
        return 0;
    }
    return CDevicePanelDialog::WindowProc(message, wParam, lParam);
}

void CDlgRecordManagerGroup::OnDestroy() {
    CDevicePanelDialog::OnDestroy();
    m_font.DeleteObject();
}

CKvGroupNode* CDlgRecordManagerGroup::FindGroup(const std::string& id) const {
    return Contents() == nullptr ? nullptr : Contents()->FindGroup(id);
}

CKvCameraNode* CDlgRecordManagerGroup::FindCamera(const std::string& id) const {
    return Contents() == nullptr ? nullptr : Contents()->FindCamera(id);
}

HTREEITEM CDlgRecordManagerGroup::ItemOf(const std::string& id) const {
    return Contents() == nullptr ? 0 : Contents()->ItemOf(id);
}

std::string CDlgRecordManagerGroup::LabelOf(const std::string& id) {
    // An unknown identifier has item 0 and gives an empty string, without asking the tree.
    const HTREEITEM item = ItemOf(id);
    return item == 0 ? std::string() : tree_.GetItemText(item);
}

bool CDlgRecordManagerGroup::MatchKeyword(const std::string& keyword, const std::string& name) {
    return SubstringRuleMatches(*CLettersManager::GetInstance(), keyword, name);
}
