/*
 * Builds the configuration panel and moves the operator between its pages. OnInitDialog makes the
 * tree and all page windows at zero size, and LayoutControls then places them on top of each
 * other. A choice in the tree arrives in WindowProc as a message and ends in OnPageSelected, which
 * hides the old page and shows the new one. Open, Close and NotifyClose walk the same pages to
 * load them or to let them ask about unsaved changes.
 */
#include "plugins/Cavel/DlgCavel.h"

#include <mutex>

#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"

namespace cavel {

namespace {

struct Item {
    const char* text;
    int data;
    UINT bitmap;
};

const Item kItems[] = {{"常规", CDlgCavel::kGeneral, 288},
                       {"文件", CDlgCavel::kFiles, 290},
                       {"报警声音", CDlgCavel::kAlarmSounds, 287}};

constexpr int kTreeItemHeight = 35;

}  // namespace

CDlgCavel::CDlgCavel(IBusiness* business, HMODULE skin, std::string programFolder)
    : CDialog(kCavelPanelTemplate), business_(business), skin_(skin), alarms_(std::move(programFolder)) {
    static std::once_flag once;
    // The template is registered once per process, however many panels are made, and before Create
    // can name it.
    std::call_once(once, [] {
        RegisterDialogTemplate(kCavelPanelTemplate, DialogTemplate{WS_CHILD, 0, 0, 0});
    });
}

CDlgCavel::~CDlgCavel() = default;

BOOL CDlgCavel::Create(CWnd* parent) { return CDialog::Create(kCavelPanelTemplate, parent); }

BOOL CDlgCavel::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "Cavel", "Main", style))
        background_ = style.bkColor.ToColorRef();
    tree_.SetBitmapModule(skin_);
    tree_.Create(WS_CHILD | WS_VISIBLE | TVS_LINESATROOT, CRect(0, 0, 0, 0), this, kTreeId);
    tree_.SetOwnerWindow(GetSafeHwnd());
    tree_.SetItemHeight(kTreeItemHeight);
    for (const Item& item : kItems) {
        const HTREEITEM added = tree_.AddItemBitmap(item.text, item.bitmap);
        tree_.SetItemData(added, static_cast<DWORD_PTR>(item.data));
        const bool first = item.data == kGeneral;
        tree_.SetItemBitmap(added, first ? CRemoteDeviceTree::kRowSelected : CRemoteDeviceTree::kRowNormal);
        if (first) tree_.SetSelectedItem(added);
    }
    for (CCavelPage* page : Pages()) {
        // Business layer and skin must be set before Create, because the page's OnCreate already
        // makes controls that load pictures from the skin module.
        page->SetBusiness(business_);
        page->SetSkinModule(skin_);
        page->Create(CRect(0, 0, 0, 0), this, kPageId);
    }
    general_.SetVisible(1);
    files_.ShowPage(false);
    alarms_.ShowPage(false);
    // The pages need their windows before they can be placed, so the layout comes last.
    LayoutControls();
    return TRUE;
}

CCavelPage* CDlgCavel::PageOf(int data) {
    switch (data) {
        case kGeneral: return &general_;
        case kFiles: return &files_;
        case kAlarmSounds: return &alarms_;
        default: return nullptr;
    }
}

void CDlgCavel::OnPageSelected(int data) {
    CCavelPage* chosen = PageOf(data);
    // Unknown item data and the page already shown both end here, so choosing the current page
    // again asks nothing.
    if (chosen == nullptr || chosen->GetVisible()) return;
    // The page being left asks its question here, before the new one shows.
    general_.ShowPage(false);
    alarms_.ShowPage(false);
    files_.ShowPage(false);
    chosen->SetVisible(1);
}

int CDlgCavel::Open() {
    ShowWindow(SW_SHOW);
    for (CCavelPage* page : Pages()) {
        // Each page is loaded once, and only when it has a window. A later opening keeps what the
        // page holds.
        if (page->GetSafeHwnd() != 0 && !page->IsLoaded()) {
            page->SetLoaded(true);
            page->LoadSettings();
        }
    }
    return 0;
}

int CDlgCavel::Close() {
    // The panel disappears first; a question about unsaved changes comes up after that.
    ShowWindow(SW_HIDE);
    for (CCavelPage* page : Pages())
        if (page->GetSafeHwnd() != 0) page->AskSaveOnHide();
    return 0;
}

void CDlgCavel::NotifyClose() {
    for (CCavelPage* page : Pages())
        if (page->GetSafeHwnd() != 0) page->AskSaveOnClose();
}

LRESULT CDlgCavel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CRemoteDeviceTree::kWmPageChosen) {
        OnPageSelected(static_cast<int>(wParam));
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgCavel::LayoutControls() {
    // A size message can arrive before OnInitDialog has made the tree and the pages.
    if (tree_.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    // At a client height of 600 the tree is 540 high and ends at 560. Its right edge, 10 + 145, is
    // where the pages begin.
    tree_.MoveWindow(10, 20, 145, c.Height() - 60);
    const CRect pageRect(155, c.top, c.right, c.bottom);
    for (CCavelPage* page : Pages()) page->SetWindowRect(&pageRect, TRUE);
}

void CDlgCavel::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(c, background_);
}

BOOL CDlgCavel::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgCavel::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgCavel::OnDestroy() {
    // The children go while the panel's own window still exists.
    for (CCavelPage* page : Pages())
        if (page->GetSafeHwnd() != 0) page->DestroyWindow();
    if (tree_.GetSafeHwnd() != 0) tree_.DestroyWindow();
    CDialog::OnDestroy();
}

}  // namespace cavel
