/*
 * Runs a row of page tabs and moves pages out into floating windows. allTabs_ owns the plug-in
 * tabs, while openedTabs_ only points at the open ones, the last of them drawn leftmost. Messages
 * from the tabs enter through WindowProc and become page switches, closes or drags; a drag swaps
 * tabs inside the bar and ends in Detach outside it. Detached windows stay in floating_ under a
 * serial number until WM_FLOATWINDOW_GONE names it. tabLock_ has to be recursive, because methods
 * that hold it call one another.
 */
#include "Client/Navigation/NavigationBar.h"

#include <algorithm>

#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Client/Navigation/DlgDrag.h"
#include "Client/Navigation/NavigationMessages.h"
#include "Client/Navigation/NavigationTemplates.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/MenuCH.h"
#include "UiKit/PngPainter.h"
#include "UiKit/SkinXml.h"

namespace kvnavbar {
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_MULTILINE | BS_OWNERDRAW;
constexpr int kHomeButtonSize = 20;
constexpr int kMoreWidth = 16;
constexpr int kMoreHeight = 26;
constexpr int kMoreTop = 27;  // above the bar's bottom
constexpr int kCaptionInset = 20;
// The floating window is as wide as the main window's client area and 30 pixels lower.
constexpr int kFloatingHeightLess = 30;

ButtonStyle TabStyle() {
    ButtonStyle style;
    SkinXml::GetInstance()->GetButtonStyle("Function", "NavigationBar", "LableButton", style);
    return style;
}

// A page tab with its picture and caption in the bar's tab style, hidden until laid out.
bool CreateTab(CNavigationBtn& tab, CWnd* bar, HMODULE skin, UINT id, UINT image,
               const char* caption) {
    tab.SetSkinModule(skin);
    if (!tab.Create("", kButtonStyle, CRect(0, 0, CNavigationBtn::kWidth, CNavigationBtn::kHeight),
                    bar, id)) {
        return false;
    }
    tab.LoadImageFromResource(skin, image);
    const ButtonStyle style = TabStyle();
    tab.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
    tab.SetTextLeftMargin(kCaptionInset);
    tab.SetButtonText(caption);
    tab.SetVisible(0);
    return true;
}
}  // namespace kvnavbar

CNavigationBar::CNavigationBar() = default;

CNavigationBar::~CNavigationBar() {
    // Floating windows give their tabs back before the tabs go.
    floating_.clear();
}

// The bar registers and unregisters through this, so the manager has to be set before creation and
// stay the same until the window is destroyed.
CUIManager& CNavigationBar::Ui() const { return ui_ ? *ui_ : *CUIManager::GetInstance(); }

HMODULE CNavigationBar::Skin() const { return skin_ ? skin_ : GetShellSkinModule(); }

int CNavigationBar::OnCreate(LPCREATESTRUCT cs) {
    const int result = CCommonWnd::OnCreate(cs);
    // PanelName is virtual, so a derived bar registers under its own name and does not take this
    // one's place.
    Ui().RegisterPanel(this, PanelName());
    if (HasHomeButton()) {
        homeButton_.Create("", kvnavbar::kButtonStyle,
                           CRect(0, 0, kvnavbar::kHomeButtonSize, kvnavbar::kHomeButtonSize), this,
                           kHomeButtonId);
        homeButton_.LoadImageFromResource(Skin(), kHomeButtonImage);
        homeButton_.SetToolTipText("显示控制面板", TRUE);
        homeButton_.ShowWindow(SW_SHOW);
        // The home tab's control id is PlugInIds::kHome, which lets the searches by id treat it
        // like any plug-in tab.
        kvnavbar::CreateTab(homeTab_, this, Skin(), PlugInIds::kHome, kHomeTabImage, "控制面板");
    }
    moreButton_.Create("", kvnavbar::kButtonStyle,
                       CRect(0, 0, kvnavbar::kMoreWidth, kvnavbar::kMoreHeight), this, kMoreButtonId);
    moreButton_.LoadImageFromResource(Skin(), kMoreButtonImage);
    const ButtonStyle style = kvnavbar::TabStyle();
    moreButton_.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
    moreButton_.ShowWindow(SW_HIDE);
    return result;
}

void CNavigationBar::OnDestroy() {
    Ui().UnregisterPanel(this);
    floating_.clear();
    // This points into floating_, so it must not outlive the clearing above.
    lastDetached_ = nullptr;
    snapshot_.Forget();
    if (snapshot_.GetSafeHwnd()) snapshot_.DestroyWindow();
    CCommonWnd::OnDestroy();
    std::lock_guard<std::recursive_mutex> guard(tabLock_);
    // Emptied only after the floating windows are gone, since they give their tabs back while they
    // go.
    openedTabs_.clear();
}

// Finds created tabs whether open or not. A tab whose window is gone does not count, so ShowTab
// creates a fresh one in its place.
CNavigationBtn* CNavigationBar::FindTab(int id) const {
    if (id == PlugInIds::kHome) return homeTab_.GetSafeHwnd() ? const_cast<CNavigationBtn*>(&homeTab_) : nullptr;
    for (const auto& tab : allTabs_) {
        if (tab->GetDlgCtrlID() == id && tab->GetSafeHwnd()) return tab.get();
    }
    return nullptr;
}

// Creates the tab without opening it; ShowTab does that through AppendOpened. On failure nothing
// is kept, because the tab joins allTabs_ only after its window exists.
bool CNavigationBar::AddTab(int id) {
    CPlugIn* plugIn = Ui().FindPlugIn(id);
    if (!plugIn) return false;
    std::string name;
    plugIn->GetPlugInName(name);
    auto tab = std::make_unique<CNavigationBtn>();
    if (!kvnavbar::CreateTab(*tab, this, Skin(), static_cast<UINT>(id),
                             static_cast<UINT>(plugIn->GetNavigationBitMapId()), name.c_str())) {
        return false;
    }
    allTabs_.push_back(std::move(tab));
    return true;
}

// The tab is added before it is selected, because SelectTab marks only tabs in openedTabs_. Being
// last already, a new and still hidden tab is not moved by it either. Duplicates are not checked
// here, so the caller must know that the tab is not open yet.
void CNavigationBar::AppendOpened(CNavigationBtn* tab) {
    std::lock_guard<std::recursive_mutex> guard(tabLock_);
    openedTabs_.push_back(tab);
    SelectTab(tab);
    LayoutTabs();
}

// An open tab is only selected, a closed one is reused from allTabs_, and an unknown one is
// created first. False means that no tab could be made; for the home page the answer is true even
// in a bar that has no home tab.
bool CNavigationBar::ShowTab(int id) {
    {
        std::lock_guard<std::recursive_mutex> guard(tabLock_);
        for (CNavigationBtn* tab : openedTabs_) {
            if (tab->GetDlgCtrlID() == id) {
                SelectTab(tab);
                LayoutTabs();
                return true;
            }
        }
    }
    if (id == PlugInIds::kHome) {
        if (homeTab_.GetSafeHwnd()) AppendOpened(&homeTab_);
        return true;
    }
    CNavigationBtn* tab = FindTab(id);
    if (!tab) {
        if (!AddTab(id)) return false;
        tab = FindTab(id);
        if (!tab) return false;
    }
    AppendOpened(tab);
    return true;
}

// Null deselects every open tab. With A, B, C, D open and A hidden for lack of room, choosing A
// gives B, C, D, A, so that the next layout starts with A at x = 0. Positions do not change here:
// the caller has to follow with LayoutTabs.
void CNavigationBar::SelectTab(CNavigationBtn* chosen) {
    std::lock_guard<std::recursive_mutex> guard(tabLock_);
    for (CNavigationBtn* tab : openedTabs_) tab->SetSelected(tab == chosen);
    // A hidden tab chosen from the page menu moves to the end: it is drawn leftmost.
    if (chosen && chosen->GetVisible() == 0 && !openedTabs_.empty() && openedTabs_.back() != chosen) {
        auto it = std::find(openedTabs_.begin(), openedTabs_.end(), chosen);
        if (it != openedTabs_.end()) {
            openedTabs_.erase(it);
            openedTabs_.push_back(chosen);
        }
    }
}

// Closing hides the tab and forgets the pointer, but allTabs_ keeps the object, so opening the
// page again reuses it.
bool CNavigationBar::RemoveTab(int id) {
    std::lock_guard<std::recursive_mutex> guard(tabLock_);
    auto it = std::find_if(openedTabs_.begin(), openedTabs_.end(),
                           [id](CNavigationBtn* tab) { return tab->GetDlgCtrlID() == id; });
    if (it == openedTabs_.end()) return false;
    (*it)->SetVisible(0);
    openedTabs_.erase(it);
    LayoutTabs();
    return true;
}

// Prefers the tab opened just before. With 1001, 1002, 1003 open, 1002 gives 1001, and 1001,
// having none before it, gives 1002. A lone or unknown tab gives 0.
int CNavigationBar::GetNeighbourTab(int id) {
    std::lock_guard<std::recursive_mutex> guard(tabLock_);
    for (size_t i = 0; i < openedTabs_.size(); ++i) {
        if (openedTabs_[i]->GetDlgCtrlID() != id) continue;
        if (i > 0) return openedTabs_[i - 1]->GetDlgCtrlID();
        return openedTabs_.size() > 1 ? openedTabs_[1]->GetDlgCtrlID() : 0;
    }
    return 0;
}

// Walks openedTabs_ backwards, so the newest tab stands at the left and the oldest are the first
// to be hidden. A tab that does not fit leaves x unchanged, so those after it do not fit either.
// The home button and the page menu button then follow the last tab placed.
void CNavigationBar::LayoutTabs() {
    std::lock_guard<std::recursive_mutex> guard(tabLock_);
    if (!GetSafeHwnd()) return;
    CRect c;
    GetClientRect(&c);
    long x = 0;
    bool overflow = false;
    for (auto it = openedTabs_.rbegin(); it != openedTabs_.rend(); ++it) {
        CNavigationBtn* tab = *it;
        if (tab->IsPressed()) {
            // The tab under the mouse stays where the drag put it.
            x += CNavigationBtn::kPitch;
            continue;
        }
        if (x + CNavigationBtn::kWidth > c.right - kRightReserve) {
            tab->SetVisible(0);
            overflow = true;
            continue;
        }
        CRect old;
        // Window rectangles are in screen coordinates and have to be converted before they can
        // give the area to repaint, which is where the tab stood before.
        tab->GetWindowRect(&old);
        ScreenToClient(&old);
        tab->SetWindowPos(0, x, c.bottom - old.Height() - 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        tab->SetVisible(1);
        InvalidateRect(&old);
        x += CNavigationBtn::kPitch;
    }
    if (HasHomeButton() && homeButton_.GetSafeHwnd()) {
        CRect old;
        homeButton_.GetWindowRect(&old);
        ScreenToClient(&old);
        // With x at 300 the home button covers 306 to 326 and the page menu button starts at 341,
        // so the two never overlap.
        homeButton_.SetWindowPos(0, x + 6, c.bottom - old.Height() - 4, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER);
        InvalidateRect(&old);
    }
    if (overflow) {
        moreButton_.SetWindowPos(0, x + 41, c.bottom - kvnavbar::kMoreTop, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER);
        moreButton_.ShowWindow(SW_SHOW);
    } else {
        moreButton_.ShowWindow(SW_HIDE);
    }
}

void CNavigationBar::OnSize(UINT type, int cx, int cy) {
    CCommonWnd::OnSize(type, cx, cy);
    LayoutTabs();
}

void CNavigationBar::PaintBackground() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    CPngPainter(Skin()).Draw(&dc, kBackgroundImage, c.left, c.top, c.right, c.bottom, TRUE);
}

void CNavigationBar::OnPaint() { PaintBackground(); }

// PaintBackground covers the whole client area, so erasing first would only add flicker.
BOOL CNavigationBar::OnEraseBkgnd(CDC*) { return TRUE; }

// The point travels packed in wParam, not in lParam as in an ordinary mouse message, and it is in
// this bar's client coordinates. The parent has to read it accordingly.
void CNavigationBar::OnBackgroundPress(UINT message, CPoint point) {
    // The caption bar moves the main window by the bar's background.
    if (CWnd* parent = GetParent())
        parent->PostMessage(message, static_cast<WPARAM>(MAKELPARAM(point.x, point.y)), 0);
}

void CNavigationBar::OnLButtonDown(UINT flags, CPoint point) {
    OnBackgroundPress(WM_LBUTTONDOWN, point);
    CCommonWnd::OnLButtonDown(flags, point);
}

void CNavigationBar::OnLButtonDblClk(UINT flags, CPoint point) {
    OnBackgroundPress(WM_LBUTTONDBLCLK, point);
    CCommonWnd::OnLButtonDblClk(flags, point);
}

BOOL CNavigationBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kHomeButtonId) {
        Ui().ShowHome();
        return TRUE;
    }
    if (id == static_cast<UINT>(PlugInIds::kHome)) {
        Ui().SwitchTo(PlugInIds::kHome);
        return TRUE;
    }
    if (id == kMoreButtonId) {
        ShowPageMenu();
        return TRUE;
    }
    // Undoes the offset ShowPageMenu added: the command kPageMenuFirst + 1003 switches to page
    // 1003. Ids beyond kPageMenuLast would fall through to the base class.
    if (id >= kPageMenuFirst && id <= kPageMenuLast) {
        Ui().SwitchTo(static_cast<int>(id - kPageMenuFirst));
        return TRUE;
    }
    return CCommonWnd::OnCommand(wParam, lParam);
}

// Lists every open page, including those with a visible tab. The lock covers only the filling of
// the menu and is released before TrackPopupMenu, which waits for the operator and would otherwise
// block other threads that need the tabs.
void CNavigationBar::ShowPageMenu() {
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetBitmapModule(Skin());
    menu.SetItemHeight(20);
    menu.SetItemWidth(150);
    menu.SetDrawStyle(3);
    {
        std::lock_guard<std::recursive_mutex> guard(tabLock_);
        for (CNavigationBtn* tab : openedTabs_) {
            const int id = tab->GetDlgCtrlID();
            UINT image = kHomeMenuImage;
            if (id != PlugInIds::kHome) {
                CPlugIn* plugIn = Ui().FindPlugIn(id);
                // A page whose plug-in is not found still gets its entry, with image 0.
                image = plugIn ? static_cast<UINT>(plugIn->GetMenuBitmapId() & 0xFFFF) : 0;
            }
            menu.AppendMenu(MF_OWNERDRAW, kPageMenuFirst + static_cast<UINT>(id),
                            tab->GetButtonText().c_str(), image);
        }
    }
    CRect more;
    moreButton_.GetWindowRect(&more);
    menu.TrackPopupMenu(0, more.left, more.bottom, this);
}

LRESULT CNavigationBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const int id = static_cast<int>(wParam);
    // For the two drag messages lParam is the address of a POINT, so they have to be sent, not
    // posted: the point must still exist when it is read here. Other messages never dereference
    // it.
    const POINT* point = reinterpret_cast<const POINT*>(lParam);
    switch (message) {
        case WM_NAVTAB_PRESS:
            Ui().SwitchTo(id);
            return 0;
        case WM_NAVTAB_CLOSE:
            return OnTabClose(id);
        case WM_NAVTAB_DRAGMOVE:
            return point ? OnTabDragMove(id, *point) : 0;
        case WM_NAVTAB_DROP:
            return point ? OnTabDrop(id, *point) : 0;
        case WM_NAVBAR_RELAYOUT:
            LayoutTabs();
            Invalidate();
            return 1;
        case WM_FLOATWINDOW_GONE: {
            auto it = floating_.find(wParam);
            if (it != floating_.end()) {
                // The raw pointer is compared and cleared before the erase destroys the window it
                // points to. A serial no longer in floating_ is ignored.
                if (lastDetached_ == it->second.get()) lastDetached_ = nullptr;
                floating_.erase(it);
            }
            return 0;
        }
        default:
            return CCommonWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CNavigationBar::OnTabClose(int id) {
    Ui().ClosePageOrQuit(id);
    return 0;
}

LRESULT CNavigationBar::OnTabDragMove(int id, const POINT& screen) {
    POINT local = screen;
    ScreenToClient(&local);
    CRect c;
    GetClientRect(&c);
    // The picture is taken when the cursor first leaves the bar and reused for the rest of the
    // drag, since grabbing the page on every mouse move would be costly. OnTabDrop forgets it, so
    // the next drag starts with a current one.
    if (!c.PtInRect(local)) {
        // Outside the bar the plug-in's picture follows the cursor.
        if (!snapshot_.HasPicture() || snapshotId_ != id) {
            snapshotId_ = id;
            CWnd* window = CWnd::FromHandle(Ui().GetPageWindow(id));
            if (!window || !snapshot_.Take(*window)) return 0;
        }
        snapshot_.DragTo(screen);
        return 0;
    }
    // Back inside the bar the picture is only hidden, ready for the cursor to leave again.
    snapshot_.Drop();
    std::lock_guard<std::recursive_mutex> guard(tabLock_);
    CNavigationBtn* dragged = FindTab(id);
    if (!dragged) return 0;
    CRect mine;
    dragged->GetWindowRect(&mine);
    ScreenToClient(&mine);
    for (size_t i = 0; i < openedTabs_.size(); ++i) {
        CNavigationBtn* other = openedTabs_[i];
        if (other == dragged) continue;
        CRect r;
        other->GetWindowRect(&r);
        ScreenToClient(&r);
        // The dragged tab's left edge decides in both directions. Over a tab spanning 100 to 200,
        // an edge at 150 swaps the two, while one at exactly 100 does not. One swap per move is
        // enough, and the layout after it makes the rectangles read so far stale.
        if (r.left < mine.left && r.right > mine.left) {
            auto from = std::find(openedTabs_.begin(), openedTabs_.end(), dragged);
            if (from != openedTabs_.end()) std::iter_swap(from, openedTabs_.begin() + static_cast<long>(i));
            LayoutTabs();
            Invalidate();
            break;
        }
    }
    return 0;
}

LRESULT CNavigationBar::OnTabDrop(int id, const POINT& screen) {
    // Kept first, because Detach places the floating window at this point.
    dropPoint_ = screen;
    snapshot_.Forget();
    LayoutTabs();
    CRect bar;
    GetWindowRect(&bar);
    if (!bar.PtInRect(screen)) Detach(id);
    return 0;
}

// Moves a page and its tab into a new floating window; the home page cannot leave. What depends on
// the page's old place, its neighbour and its parent, is read before anything moves.
void CNavigationBar::Detach(int id) {
    if (id == PlugInIds::kHome) return;
    CUIManager& ui = Ui();
    CWnd* window = CWnd::FromHandle(ui.GetPageWindow(id));
    CNavigationBtn* tab = FindTab(id);
    CPlugIn* plugIn = ui.FindPlugIn(id);
    // A page without a window stays in the bar; the UI manager must not count it detached,
    // or the page would never be laid out or opened in the main window again.
    if (!window || !tab || !plugIn) return;
    // Must come before RemoveTab: once the tab has left openedTabs_, the answer would be 0 and no
    // other page would be opened in its stead.
    const int neighbour = GetNeighbourTab(id);
    ui.AddDetached(id);
    if (id == PlugInIds::kAlarm) ui.SetAlarmDetached(true);
    // Hidden until the floating window has its size and layout, so the page is not seen jumping
    // between parents.
    window->ShowWindow(SW_HIDE);
    std::string name;
    plugIn->GetPlugInName(name);
    const int imageId = plugIn->GetPanelBitMapId() & 0xFFFF;
    CWnd* formerParent = window->GetParent();

    CWnd* mainWindow = GetTopLevelParent();
    const bool mainMaximised = mainWindow && mainWindow->GetQWidget()->isMaximized();
    // A number that is not reused within this bar identifies the window in its gone notice, so a
    // late notice cannot hit a newer window.
    const WPARAM serial = nextSerial_++;
    auto floating = kvui::MakeWnd<CDlgDrag>(name, imageId, mainMaximised);
    floating->SetUIManager(&ui);
    floating->SetSkinModule(Skin());
    floating->SetGoneNotice(GetSafeHwnd(), serial);
    if (!floating->Create(kDragTemplate, formerParent)) return;
    window->SetParent(&floating->ClientViewBar());

    if (neighbour != 0) ui.OpenAsCurrent(neighbour);

    // RemoveTab hides the tab, so it has to run before the floating window adopts and shows it.
    RemoveTab(id);
    floating->AdoptTab(tab, id, this, formerParent);

    CRect mainClient;
    if (mainWindow) mainWindow->GetClientRect(&mainClient);
    // A main client area of 1280 by 800 gives a window of 1280 by 770. The lower bound of 0 keeps
    // the height from going negative when the client area is lower than 30 pixels.
    floating->MoveWindow(dropPoint_.x, dropPoint_.y, mainClient.Width(),
                         std::max<long>(0, mainClient.Height() - kvnavbar::kFloatingHeightLess));
    floating->ShowWindow(SW_SHOW);
    floating->LayoutAll();
    window->ShowWindow(SW_SHOW);

    MSG moved;
    moved.hwnd = GetSafeHwnd();
    moved.message = WM_MOVE;
    // The message is handed straight to the UI manager and never enters the queue, so it is
    // handled before Detach goes on.
    ui.PreTranslateMessage(&moved);
    // The plain pointer is taken before the move, which leaves floating empty. From then on
    // floating_ owns the window, and erasing the entry destroys it.
    lastDetached_ = floating.get();
    floating_[serial] = std::move(floating);
    Invalidate();
}
