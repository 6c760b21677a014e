/*
 * Shows the shared play list as rows and turns buttons, menu commands, double clicks, drags and
 * dropped files into changes of that list or into playback. The rows are a separate view: after a
 * change they are rebuilt from a PlayList, usually by a kMsgShowItems message, which the find box
 * also uses to show only its matches. Playing and deleting are handed to the main window's video
 * area, which is looked up at each use and may be absent. The flag findShown decides where the
 * rows start, so a layout pass has to follow when it changes.
 */
#include "FilePlayer/List/DlgList.h"

#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/List/OpenFiles.h"
#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/DropFiles.h"
#include "Platform/Ui/Pen.h"
#include "UiKit/MenuCH.h"

using namespace spoolet;

namespace {

constexpr DWORD kListButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

// Null while the main window or its view does not exist; callers check the result, and playback is
// then simply skipped.
CDlgVideo* ListVideoArea() {
    CSpooletDlg* main = GetMainDlg();
    return main != nullptr && main->View() != nullptr ? main->View()->Video() : nullptr;
}

}  // namespace

CDlgList::CDlgList(CWnd* parent) : CDialogEx(kListTemplate, parent) {
    RegisterSpooletTemplates();
}

// An id that is none of the first three gives the find button, so the caller always gets a valid
// reference.
CPngButton& CDlgList::Button(UINT id) {
    switch (id) {
        case kAddId: return add_;
        case kDeleteId: return delete_;
        case kClearId: return clear_;
        default: return find_button_;
    }
}

BOOL CDlgList::OnInitDialog() {
    CDialogEx::OnInitDialog();
    DragAcceptFiles(GetSafeHwnd(), TRUE);
    // The find box is a child of this panel, so the matches it sends to its parent arrive in
    // WindowProc below. It is created once and hidden; ToggleFind only shows and hides it.
    find_ = std::make_unique<CDlgFind>(this);
    find_->Create(kFindTemplate, this);
    find_->ShowWindow(SW_HIDE);
    struct HeaderButton {
        CPngButton& button;
        UINT id;
        UINT image;
        const char* tip;
    };
    const HeaderButton buttons[] = {{add_, kAddId, 162, "添加文件到列表"},
                                    {delete_, kDeleteId, 168, "删除选中项"},
                                    {clear_, kClearId, 165, "清空列表"},
                                    {find_button_, kFindId, 170, "查找文件"}};
    // The table holds references, so the loop sets up the member buttons themselves. Their
    // rectangle is provisional until LayoutControls runs.
    for (const HeaderButton& b : buttons) {
        b.button.Create("", kListButtonStyle, CRect(0, 0, 20, 20), this, b.id);
        b.button.SetIgnoreTransparentPoints(true).SetRefreshParentOnLeave(false);
        b.button.LoadImageFromResource(GetGlimraModule(), b.image);
        b.button.SetToolTipText(b.tip, TRUE);
        b.button.ShowWindow(SW_SHOW);
    }
    list_.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS |
                     LVS_OWNERDRAWFIXED,
                 CRect(0, 0, 0, 0), this, kListId);
    list_.SetTextColor(RGB(208, 210, 222));
    list_.SetRowHeight(30);
    list_.SetTextFont(15, 0);
    list_.SetRowDragListener(this);
    // The headings "1" and "2" only name the columns: the panel's band above heads the list,
    // and the rows start right under it, so the list shows no header of its own.
    list_.SetHeaderHeightFactor(0);
    list_.InsertColumn(0, "1", LVCFMT_CENTER, 0, 0);
    list_.InsertColumn(1, "2", LVCFMT_CENTER, 0, 1);
    LayoutControls();
    return TRUE;
}

// Places whatever exists already, as a size message may come before OnInitDialog is through.
void CDlgList::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    const int right = static_cast<int>(c.right);
    // Offsets from the right edge in steps of 26, which leaves 6 pixels between 20-pixel buttons.
    // In a client area 250 wide they start at 146, 172, 198 and 224.
    const std::pair<CPngButton*, int> buttons[] = {
        {&add_, 104}, {&delete_, 78}, {&clear_, 52}, {&find_button_, 26}};
    for (const auto& [button, offset] : buttons) {
        if (button->GetSafeHwnd()) button->MoveWindow(right - offset, 5, 20, 20);
    }
    if (find_ && find_->GetSafeHwnd())
        find_->MoveWindow(static_cast<int>(c.left), static_cast<int>(c.top) + 35,
                          static_cast<int>(c.Width()) - 1, 35);
    if (list_.GetSafeHwnd()) {
        // The rows start just under the lines drawn in OnPaint: at 72 below the find box, which
        // covers 35 to 70, or at 37 below the header line at 36. Change these numbers together
        // with those in OnPaint.
        const CRect rows = findShown ? CRect(c.left, c.top + 72, c.right - 1, c.bottom - 1)
                                     : CRect(c.left + 1, c.top + 37, c.right - 1, c.bottom - 1);
        list_.MoveWindow(&rows);
        // Column 0 takes the whole width; column 1 keeps its width of 0 and stays unseen.
        list_.SetColumnWidth(0, static_cast<int>(rows.Width()));
        list_.Invalidate(FALSE);
    }
}

void CDlgList::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, ToColorRef(back_));
    CFont font;
    font.CreateFont(15, 0, 0, 0, 700, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "宋体");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(208, 210, 222));
    CRect title(c.left + 4, c.top + 12, c.left + 104, c.top + 46);
    dc.DrawText("播放列表", -1, &title, DT_WORDBREAK);
    dc.SelectObject(oldFont);
    CPen pen(PS_SOLID, 1, RGB(0, 7, 10));
    CPen* old = dc.SelectObject(&pen);
    const int l = static_cast<int>(c.left), t = static_cast<int>(c.top);
    const int r = static_cast<int>(c.right), b = static_cast<int>(c.bottom);
    // Draws the frame: left, bottom and right edge, then the line at 36 that parts the header from
    // the rows. Right and bottom lines are drawn one pixel in, since the client rectangle's right
    // and bottom lie just outside it.
    dc.MoveTo(l, t);
    dc.LineTo(l, t + 36);
    dc.LineTo(l, b);
    dc.MoveTo(l, b - 1);
    dc.LineTo(r, b - 1);
    dc.MoveTo(r - 1, b);
    dc.LineTo(r - 1, t + 36);
    dc.LineTo(r - 1, t);
    dc.MoveTo(r, t + 36);
    dc.LineTo(l, t + 36);
    // A second line closes off the find box while it is open.
    if (findShown) {
        dc.MoveTo(r, t + 70);
        dc.LineTo(l, t + 70);
    }
    dc.SelectObject(old);
}

void CDlgList::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    LayoutControls();
}

// Only the find box's window goes here; the object stays with find_ until the panel itself is
// destroyed.
void CDlgList::OnDestroy() {
    CDialogEx::OnDestroy();
    list_.DeleteAllRows();
    if (find_) find_->DestroyWindow();
}

// Rebuilds all rows, so that row i shows item i of the given list, whether that is the full play
// list or a set of matches.
void CDlgList::FillRows(const PlayList& items) {
    const PlayList copy = items;  // the sequence may be the list a row's handler changes
    list_.DeleteAllRows();
    for (size_t i = 0; i < copy.size(); ++i) list_.InsertRow(static_cast<int>(i), copy[i]);
}

// Takes the selection off the marked row only, then moves selection and mark to the new one. The
// mark has to follow, because PlayMarkedRow plays the marked row.
void CDlgList::OnSelectRow(int row) {
    list_.SetFocus();
    const int mark = list_.GetSelectionMark();
    if (mark >= 0) list_.SetItemState(mark, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list_.SetSelectionMark(row);
    list_.Invalidate(FALSE);
}

void CDlgList::SelectRowsOfPath(const std::string& path) {
    // In a list control index -1 addresses every row, so this clears the whole selection. The mark
    // is left where it was.
    list_.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int i = 0; i < list_.GetItemCount(); ++i) {
        if (list_.RowItem(i).path == path)
            list_.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    list_.Invalidate(FALSE);
}

// Fills in name, path and size only; the item's other fields keep what the caller put there.
void CDlgList::GetSelectedItem(PlayItem& item) const {
    const int row = list_.FirstSelectedRow();
    if (row < 0) return;
    const PlayItem chosen = list_.RowItem(row);
    item.name = chosen.name;
    item.path = chosen.path;
    item.size = chosen.size;
}

// Makes the row under the menu the only selected one, or clears the selection when row is
// negative. With onRow at 0 it stops there, without a menu. A nonzero onRow must come with a real
// row, as its item is read below.
void CDlgList::OnRowMenu(int row, int onRow) {
    list_.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0) {
        list_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The menu's play command carries no row number; PlayMarkedRow finds the row through this
        // mark.
        list_.SetSelectionMark(row);
    }
    if (onRow == 0) return;
    SetFocus();
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetItemWidth(120);
    menu.SetItemHeight(20);
    menu.SetDrawStyle(3);
    // An item flagged as not playable is offered for deletion only.
    if (list_.RowItem(row).notPlayable == 0) menu.AppendMenu(MF_STRING, kMenuPlay, "播放");
    menu.AppendMenu(MF_STRING, kMenuDelete, "删除选中项");
    POINT at{};
    GetCursorPos(&at);
    // The panel owns the menu, so the chosen entry comes back through OnCommand as kMenuPlay or
    // kMenuDelete.
    menu.TrackPopupMenu(TPM_LEFTALIGN, static_cast<int>(at.x), static_cast<int>(at.y), this);
    menu.DestroyMenu();
}

void CDlgList::PlayMarkedRow() {
    const int row = list_.GetSelectionMark();
    // The mark is negative when no row is marked, and the upper bound catches a mark left beyond
    // the end of a shortened list.
    if (row < 0 || row >= list_.GetItemCount()) return;
    if (CDlgVideo* area = ListVideoArea()) area->PlayInCurrent(list_.RowItem(row).path);
    list_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Any answer but IDOK leaves everything as it is. Playback is stopped before the items go. Rows
// and play list must both be emptied: the rows are only a view, and the next refill would bring
// back whatever the list still held.
void CDlgList::ClearList() {
    CDlgWarn warn(this);
    if (warn.DoModal() != IDOK) return;
    if (CDlgVideo* area = ListVideoArea()) area->StopAll();
    list_.DeleteAllRows();
    GetPlayList().clear();
}

// Closing the box sends the full play list again, since the rows may hold just the last matches.
// Opening leaves the rows alone until something is typed.
void CDlgList::ToggleFind() {
    if (findShown) {
        find_->ShowWindow(SW_HIDE);
        findShown = 0;
        SendMessage(kMsgShowItems, reinterpret_cast<WPARAM>(&GetPlayList()), 0);
    } else {
        find_->ShowWindow(SW_SHOW);
        findShown = 1;
    }
    LayoutControls();
    Invalidate();
}

// A cancelled or failed choice changes nothing. Duplicates are removed before the rows are
// rebuilt, so they are never shown.
void CDlgList::AddFiles() {
    if (!ChooseFilesToAdd(this, GetPlayList())) return;
    RemoveDuplicateItems(GetPlayList());
    SendMessage(kMsgShowItems, reinterpret_cast<WPARAM>(&GetPlayList()), 0);
}

BOOL CDlgList::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kAddId: AddFiles(); return TRUE;
        case kDeleteId:
        case kMenuDelete:
            // The button and the menu entry share one path: the video area does the deleting, not
            // this panel.
            if (CDlgVideo* area = ListVideoArea()) area->DeleteSelectedItems();
            return TRUE;
        case kClearId: ClearList(); return TRUE;
        case kFindId: ToggleFind(); return TRUE;
        case kMenuPlay: PlayMarkedRow(); return TRUE;
        case kMenuNothing: return TRUE;
        default: return CDialogEx::OnCommand(wParam, lParam);
    }
}

LRESULT CDlgList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kMsgShowItems: {
            // The list is borrowed from the sender and valid only during the call; FillRows copies
            // it before touching the rows.
            const auto* items = reinterpret_cast<const PlayList*>(wParam);
            if (items == nullptr || !list_.GetSafeHwnd()) return 0;
            FillRows(*items);
            return 1;
        }
        case kMsgSelectRow: OnSelectRow(static_cast<int>(lParam)); return 1;
        case kMsgRowDblClk: {
            const auto* item = reinterpret_cast<const PlayItem*>(lParam);
            if (item != nullptr) {
                // The path is copied first, so that playback does not depend on the sender's item
                // staying alive.
                const std::string path = item->path;
                if (CDlgVideo* area = ListVideoArea()) area->PlayInCurrent(path);
            }
            return 1;
        }
        case kMsgRowMenu:
            OnRowMenu(static_cast<int>(wParam), static_cast<int>(lParam));
            return static_cast<int>(wParam) == -1 ? 0 : 1;
        case kMsgRowPress: return 0;
        case WM_DROPFILES: OnDropFiles(static_cast<long>(wParam)); return 0;
        default: return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

// Swallows Enter and Escape, which a dialog would otherwise take as OK or Cancel and close the
// panel inside the main window.
BOOL CDlgList::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialogEx::PreTranslateMessage(msg);
}

void CDlgList::OnDropFiles(long drop) {
    if (CWnd* top = GetTopLevelParent()) top->SetFocus();
    // TakeDroppedFiles works on the shared play list, and the callback rebuilds the rows from it.
    TakeDroppedFiles(this, drop, GetPlayList(), false,
                     [this](const std::string&) { FillRows(GetPlayList()); });
}

void CDlgList::OnDragMove(int, int) {}
void CDlgList::OnDragBegin() {}

void CDlgList::OnDrop(int x, int y, HTREEITEM row) {
    // The listener interface speaks of tree items; here the handle carries a plain row number,
    // with -1 for no row.
    OnDragDrop(x, y, static_cast<int>(row));
}

// The drop counts only over a video surface. The window is selected before PlayInCurrent, which
// plays in whichever one is current, so the order matters.
void CDlgList::OnDragDrop(int x, int y, int row) {
    if (row == -1) return;
    CDlgVideo* area = ListVideoArea();
    if (area == nullptr || area->SurfaceAt(CPoint(x, y)) == nullptr) return;
    area->SelectWindowAtCursor();
    const PlayItem item = list_.RowItem(row);
    if (!item.path.empty()) area->PlayInCurrent(item.path);
}
