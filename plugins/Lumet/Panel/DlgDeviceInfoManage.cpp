/*
 * Shows one camera's details in a translucent modal dialog with two tabbed pages. The business
 * pointer and camera id must be set before the dialog opens, because the pages take them when they
 * are constructed during OnInitDialog. Both pages are built then, and a tab click only swaps which
 * one is visible. Resizing runs the same layout as the start, so tabs and pages are placed by one
 * method.
 */
#include "plugins/Lumet/Panel/DlgDeviceInfoManage.h"

#include "DeviceTree/Tree/SkinLook.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Panel/DlgDeviceInfo.h"
#include "plugins/Lumet/Panel/DlgDeviceResourseInfo.h"

namespace {

constexpr int kCaptionX = 160;
constexpr const char* kCaption = "设备信息";

// The rectangle here only sets a first size at the origin; LayoutControls moves the tab to its
// place.
void CreateTab(CPngButton& tab, CWnd* parent, UINT id, const char* text, HMODULE skin,
               const ButtonStyle& style) {
    tab.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_MULTILINE, CRect(0, 0, 120, 24),
               parent, id);
    tab.LoadImageFromResource(skin, CDlgDeviceInfoManage::kTabImage);
    tab.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
    tab.SetTextLeftMargin(10);
    tab.SetButtonText(text);
}

}  // namespace

// Taller than the camera page's rows alone: ping's output shows below them.
CDlgDeviceInfoManage::CDlgDeviceInfoManage(CWnd* parent) : CDlgBaseMode(kTemplate, parent) {
    RegisterEmptyTemplate(kTemplate, WS_POPUP | WS_VISIBLE, 248, 380);
}

// Defined here, where the page classes are complete: the header only declares them, and unique_ptr
// needs the full type to delete its object.
CDlgDeviceInfoManage::~CDlgDeviceInfoManage() = default;

BOOL CDlgDeviceInfoManage::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetWindowText(kCaption);
    SetTitleOffset(kCaptionX);
    DialogStyle caption;
    if (SkinXml::GetInstance()->GetBaseModalStyle(caption))
        SetTitleFont(caption.captionFontFace, caption.captionFontSize,
                     caption.captionTextColor.ToColorRef());
    SetTitle(kCaption);
    CreatePages();
    ModifyStyleEx(0, WS_EX_LAYERED);
    // The layered style must already be on the window, or setting the alpha fails.
    SetLayeredWindowAttributes(0, kAlpha, LWA_ALPHA);
    LayoutControls();
    return TRUE;
}

void CDlgDeviceInfoManage::CreatePages() {
    ButtonStyle style;
    SkinXml::GetInstance()->GetButtonStyle("Function", "LiveVideo", "LableButton", style);
    const HMODULE skin = GetSkinModule();
    CreateTab(m_btnDeviceInfo, this, kDeviceTabId, "设备信息", skin, style);
    m_btnDeviceInfo.SetSelected(true);
    CreateTab(m_btnAssetInfo, this, kAssetTabId, "资产信息", skin, style);
    // A page that exists is kept, along with the camera id it was built with.
    if (m_pDeviceInfo == nullptr) {
        m_pDeviceInfo = std::make_unique<CDlgDeviceInfo>(m_pBusiness, m_strCameraId, skin);
        m_pDeviceInfo->Create(CDlgDeviceInfo::kTemplate, this);
        m_pDeviceInfo->ShowWindow(SW_SHOW);
    }
    if (m_pResourceInfo == nullptr) {
        m_pResourceInfo = std::make_unique<CDlgDeviceResourseInfo>(m_pBusiness, m_strCameraId);
        m_pResourceInfo->Create(CDlgDeviceResourseInfo::kTemplate, this);
        m_pResourceInfo->ShowWindow(SW_HIDE);
    }
}

void CDlgDeviceInfoManage::OnTabButton(UINT id) {
    if (id != kDeviceTabId && id != kAssetTabId) return;
    const bool device = id == kDeviceTabId;
    m_btnDeviceInfo.SetSelected(device);
    m_btnAssetInfo.SetSelected(!device);
    m_btnDeviceInfo.Invalidate();
    m_btnAssetInfo.Invalidate();
    // The pages are used unchecked, which holds because CreatePages has run before the user can
    // click a tab.
    m_pDeviceInfo->ShowWindow(device ? SW_SHOW : SW_HIDE);
    m_pResourceInfo->ShowWindow(device ? SW_HIDE : SW_SHOW);
}

BOOL CDlgDeviceInfoManage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kDeviceTabId || id == kAssetTabId) {
        OnTabButton(id);
        return TRUE;
    }
    return CDlgBaseMode::OnCommand(wParam, lParam);
}

void CDlgDeviceInfoManage::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    LayoutControls();
}

// OnSize can arrive before the controls exist, hence the handle checks. The tabs end at 36 + 24 =
// 60, where the page begins; a 400 by 500 client gives a page from (4, 60) to (396, 496).
void CDlgDeviceInfoManage::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    if (m_btnDeviceInfo.GetSafeHwnd() != 0) m_btnDeviceInfo.MoveWindow(c.left + 5, c.top + 36, 120, 24);
    if (m_btnAssetInfo.GetSafeHwnd() != 0) m_btnAssetInfo.MoveWindow(c.left + 130, c.top + 36, 120, 24);
    const CRect page(c.left + 4, c.top + 60, c.right - 4, c.bottom - 4);
    // The hidden page is moved too, so it already fits when its tab is chosen.
    for (CWnd* p : {static_cast<CWnd*>(m_pDeviceInfo.get()), static_cast<CWnd*>(m_pResourceInfo.get())})
        if (p != nullptr && p->GetSafeHwnd() != 0) p->MoveWindow(&page);
}
