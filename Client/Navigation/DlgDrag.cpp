/*
 * Hosts one plug-in page in a window of its own and later returns it to the main window.
 * OnInitDialog builds the caption and the client area, then AdoptTab takes in the tab and records
 * where it and the plug-in window must go back. Size, show state and full screen all end in
 * LayoutAll, which places both children. A close request from the caption runs DockBack, which
 * gives everything back, reopens the page in the main window and closes this one; destruction by
 * another way still passes through GiveBack.
 */
#include "Client/Navigation/DlgDrag.h"

#include "Client/Host/UIManager.h"
#include "Client/Navigation/NavigationBar.h"
#include "Client/Navigation/NavigationMessages.h"
#include "Client/Navigation/NavigationTemplates.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/WindowHandle.h"
#include "UiKit/SkinXml.h"

namespace kvdlgdrag {
// Plug-ins that hear that their window came back: live video, playback, record manager.
bool WantsRedockNotice(int id) {
    return id == PlugInIds::kLiveVideo || id == PlugInIds::kPlayback ||
           id == PlugInIds::kRecordManager;
}
}  // namespace kvdlgdrag

CDlgDrag::CDlgDrag(std::string title, int imageId, bool mainMaximised)
    : CDialog(kDragTemplate, nullptr),
      title_(std::move(title)),
      imageId_(imageId),
      mainMaximised_(mainMaximised),
      showState_(mainMaximised ? kMaximised : kNormal) {
    RegisterNavigationTemplates();
}

CDlgDrag::~CDlgDrag() {
    // Whatever is still inside goes back before the child windows are deleted.
    GiveBack();
}

CUIManager& CDlgDrag::Ui() const { return ui_ ? *ui_ : *CUIManager::GetInstance(); }

// Looked up by page id on each call, so the result follows whatever the UI manager currently holds
// for that page.
CWnd* CDlgDrag::PlugInWindow() const { return CWnd::FromHandle(Ui().GetPageWindow(plugInId_)); }

BOOL CDlgDrag::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(title_.c_str());
    DragBarStyle style;
    if (SkinXml::GetInstance()->GetDragBarStyle("Function", "DlgDrag", style)) {
        band_ = style.bandColor.ToColorRef();
        left_ = style.leftEdgeColor.ToColorRef();
        right_ = style.rightEdgeColor.ToColorRef();
    }
    if (!captionBar_) {
        // The UI manager and skin are passed on here, so SetUIManager and SetSkinModule must be
        // called before the dialog is created.
        captionBar_ = std::make_unique<CDlgDragCaptionBar>(*this, mainMaximised_, ui_, skin_);
        captionBar_->Create(kDragCaptionBarTemplate, this);
        captionBar_->ShowWindow(SW_SHOW);
    }
    if (!clientViewBar_) {
        clientViewBar_ = std::make_unique<CDlgDragClientViewBar>(*this);
        clientViewBar_->SetColours(band_, left_, right_);
        clientViewBar_->Create(kDragClientViewBarTemplate, this);
        clientViewBar_->ShowWindow(SW_SHOW);
    }
    LayoutAll();
    return TRUE;
}

void CDlgDrag::AdoptTab(CNavigationBtn* tab, int plugInId, CNavigationBar* navigationBar,
                        CWnd* mainParent) {
    tab_ = tab;
    plugInId_ = plugInId;
    navigationBar_ = navigationBar;
    mainParent_ = mainParent;
    // The tab can move only once OnInitDialog has made the caption bar; before that the values are
    // just stored.
    if (!tab || !captionBar_) return;
    tab->SetParent(&captionBar_->TabBar());
    tab->SetDragLocked(true);
    tab->SetVisible(1);
    captionBar_->SetTab(tab);
}

int CDlgDrag::CaptionHeight() const {
    return showState_ == kMaximised ? kMaximisedCaption : kNormalCaption;
}

// Records whether a caption button asked for the change, which decides if a maximised window can
// still be dragged. Only maximising moves the window here; for the normal state the caller sets
// the size.
void CDlgDrag::SetShowState(int showCommand, bool fromButton) {
    buttonPlacement_ = fromButton;
    // Minimising leaves the recorded state alone, so the caption height and IsMaximised still
    // describe the window as it was before.
    if (showCommand != kMinimised) showState_ = showCommand;
    if (showCommand == kMaximised) {
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        MoveWindow(&work);
    }
    LayoutAll();
}

void CDlgDrag::SetFullScreen(bool on) {
    // A repeated request must not run the state changes again.
    if (on == fullScreen_) return;
    if (on && showState_ != kMaximised) {
        // Maximised for the full screen, but the show state to come back to stays.
        const int before = showState_;
        SetShowState(kMaximised, false);
        // A window in state 1 is moved to the work area as state 3, then records 1 again, so
        // leaving full screen passes 1 to SetShowState.
        showState_ = before;
    } else {
        SetShowState(showState_, false);
    }
    if (captionBar_) captionBar_->ShowWindow(on ? SW_HIDE : SW_SHOW);
    // The layout inside SetShowState still ran with the old flag; the LayoutAll below applies the
    // new one.
    fullScreen_ = on;
    LayoutAll();
}

// Stacks caption, band and plug-in area. At 1024 by 768 in the normal state the caption takes rows
// 0 to 50, the band 8 more, and the client area becomes (1, 58, 1023, 768). In full screen the
// client area takes the whole rectangle.
void CDlgDrag::LayoutAll() {
    // Size and state changes may come before the window exists or after it has gone.
    if (!GetSafeHwnd()) return;
    CRect c;
    GetClientRect(&c);
    const int height = CaptionHeight();
    if (captionBar_ && captionBar_->GetSafeHwnd())
        captionBar_->MoveWindow(CRect(c.left, c.top, c.right, c.top + height));
    if (clientViewBar_ && clientViewBar_->GetSafeHwnd()) {
        const CRect area = fullScreen_ ? c
                                       : CRect(c.left + 1, c.top + height + kBandHeight, c.right - 1,
                                               c.bottom);
        clientViewBar_->MoveWindow(&area);
        CWnd* window = PlugInWindow();
        // A plug-in window that has already gone back to the main window must not be moved by this
        // one's layout.
        if (window && window->GetParent() == clientViewBar_.get()) {
            CRect inner;
            clientViewBar_->GetClientRect(&inner);
            window->MoveWindow(&inner);
        }
    }
    Invalidate();
}

void CDlgDrag::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutAll();
}

// Hands the UI manager a move message made up here, through its message filter, instead of sending
// one to a window.
void CDlgDrag::TellPlugInsMoved(HWND window) {
    MSG moved;
    moved.hwnd = window;
    moved.message = WM_MOVE;
    Ui().PreTranslateMessage(&moved);
}

void CDlgDrag::OnMove(int x, int y) {
    CDialog::OnMove(x, y);
    // Id 0 means no page has been adopted yet, so there is nobody to tell.
    if (plugInId_ != 0) TellPlugInsMoved(GetSafeHwnd());
}

void CDlgDrag::OnLButtonDown(UINT, CPoint) {}

void CDlgDrag::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    const int height = CaptionHeight();
    dc.FillSolidRect(CRect(c.left, c.top + height, c.right, c.top + height + kBandHeight), band_);
    dc.FillSolidRect(CRect(c.left, c.top, c.left + 1, c.bottom), left_);
    dc.FillSolidRect(CRect(c.right - 1, c.top, c.right, c.bottom), right_);
}

LRESULT CDlgDrag::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NAVTAB_CLOSE:
            DockBack();
            return 1;
        case WM_FLOATCAPTION_PRESS:
        case WM_FLOATCAPTION_RELEASE:
            // The caption bar moves the window by its own request.
            return 1;
        case WM_CLOSE:
            // Destroys the window directly instead of taking the dialog's usual cancel path;
            // OnDestroy then does the handing back.
            DestroyWindow();
            return 0;
        default:
            return CDialog::WindowProc(message, wParam, lParam);
    }
}

// Runs from DockBack, OnDestroy and the destructor, so it must bear repetition: after the first
// pass the plug-in window has another parent and tab_ is null, and both parts are skipped.
void CDlgDrag::GiveBack() {
    CWnd* window = plugInId_ != 0 ? PlugInWindow() : nullptr;
    if (window && mainParent_ && mainParent_->GetSafeHwnd() && clientViewBar_ &&
        window->GetParent() == clientViewBar_.get()) {
        // Hidden before the change of parent, so it does not show in the main window at its old
        // position.
        window->ShowWindow(SW_HIDE);
        window->SetParent(mainParent_);
    }
    if (tab_ && captionBar_) {
        // The tab row lets go of the tab first, even if the navigation bar has gone and the tab
        // cannot be moved there.
        captionBar_->TabBar().ReleaseHandedTab();
        if (navigationBar_ && navigationBar_->GetSafeHwnd() && tab_->GetSafeHwnd()) {
            tab_->SetParent(navigationBar_);
            tab_->SetDragLocked(false);
        }
    }
    tab_ = nullptr;
}

// The order matters: the window and tab return first, then the detached entry is dropped, the bar
// is laid out with the tab in it, and the page is closed and activated afresh. Only then is the
// plug-in window fitted to the main window's area.
void CDlgDrag::DockBack() {
    ShowWindow(SW_HIDE);
    // Fetched before the page is closed and reopened, as the steps below go on using this same
    // window.
    CWnd* window = PlugInWindow();
    GiveBack();
    CUIManager& ui = Ui();
    ui.RemoveDetached(plugInId_);
    if (window && kvdlgdrag::WantsRedockNotice(plugInId_)) window->SendMessage(WM_PLUGIN_REDOCKED, 0, 0);
    if (navigationBar_ && navigationBar_->GetSafeHwnd())
        navigationBar_->SendMessage(WM_NAVBAR_RELAYOUT, 0, 0);
    ui.ClosePage(plugInId_);
    ui.Activate(plugInId_, -1);
    RECT area{};
    if (window && ui.GetPlugInArea(&area)) window->MoveWindow(&area);
    // The plug-ins now sit under the main window, so the move notice names that top-level window
    // instead of this one.
    if (navigationBar_ && navigationBar_->GetTopLevelParent())
        TellPlugInsMoved(navigationBar_->GetTopLevelParent()->GetSafeHwnd());
    // Comes last, because it destroys this window before returning.
    SendMessage(WM_CLOSE, 0, 0);
}

void CDlgDrag::OnDestroy() {
    // The plug-in window must leave before the child windows are destroyed, or it would be
    // destroyed with them. After DockBack this finds nothing left to do.
    GiveBack();
    CDialog::OnDestroy();
    // The bar deletes this object once the destruction has unwound.
    if (goneBar_ != 0) ::PostMessage(goneBar_, WM_FLOATWINDOW_GONE, serial_, 0);
}
