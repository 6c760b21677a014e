/*
 * Runs the settings window: a column of page buttons beside one visible page. All three pages are
 * created when the dialog opens and afterwards only shown or hidden, so entries not yet saved
 * survive a change of page. Button identifiers link the parts: a click reaches OnCommand, and
 * ShowPage matches the identifier to a page. Each page saves for itself, so closing the window
 * stores nothing.
 */
#include "FilePlayer/Settings/DlgSet.h"

#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/GlimraButton.h"
#include "FilePlayer/Settings/DlgBaseSet.h"
#include "FilePlayer/Settings/DlgKeyboard.h"
#include "FilePlayer/Settings/DlgPicture.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletTemplates.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Pen.h"

CDlgSet::CDlgSet(CWnd* parent) : CDialogEx(spoolet::kSettingsTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

// Destroying the unique_ptr members needs the complete page types, whose headers are included
// above.
CDlgSet::~CDlgSet() = default;

BOOL CDlgSet::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetWindowText("播放器设置");
    MoveWindow(0, 0, kWidth, kHeight, FALSE);
    CenterWindow();
    // A new opening of the same dialog object replaces the page objects of the previous one here.
    base_ = std::make_unique<CDlgBaseSet>(this);
    base_->Create(spoolet::kBaseSetTemplate, this);
    // The first page starts visible, which has to agree with the button that CreateButtons marks
    // as selected.
    base_->ShowWindow(SW_SHOW);
    picture_ = std::make_unique<CDlgPicture>(this);
    picture_->Create(spoolet::kPictureSetTemplate, this);
    picture_->ShowWindow(SW_HIDE);
    keyboard_ = std::make_unique<CDlgKeyboard>(this);
    keyboard_->Create(spoolet::kKeyboardTemplate, this);
    keyboard_->ShowWindow(SW_HIDE);
    CreateButtons();
    // Needed once the buttons and pages exist, since the buttons are all created at the origin and
    // get their places only here.
    LayoutControls();
    return TRUE;
}

void CDlgSet::CreateButtons() {
    // Only the size of the rectangle matters, because LayoutControls sets the position later.
    CreateGlimraButton(Button(kCloseId), this, {kCloseId, 166, "退出", true, true}, CRect(0, 0, 30, 30));
    // The third page's button is made but never shown.
    const GlimraButton pages[] = {{kBasePageId, 202, nullptr, true, true},
                                  {kPicturePageId, 204, nullptr, true, true},
                                  {kKeyboardPageId, 203, nullptr, false, true}};
    for (const GlimraButton& b : pages) CreateGlimraButton(Button(b.id), this, b, CRect(0, 0, 53, 70));
    Button(kBasePageId).SetSelected(true);
}

void CDlgSet::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    const int width = static_cast<int>(c.Width()), height = static_cast<int>(c.Height());
    // The close button is 30 wide, so starting at width - 31 leaves one pixel for the frame on the
    // right.
    const std::pair<UINT, CPoint> buttons[] = {{kCloseId, CPoint(width - 31, 1)},
                                               {kBasePageId, CPoint(15, 37)},
                                               {kPicturePageId, CPoint(15, 107)},
                                               {kKeyboardPageId, CPoint(15, 167)}};
    for (const auto& [id, at] : buttons) {
        CPngButton& button = Button(id);
        // A size message can arrive before CreateButtons has run; buttons without a window are
        // skipped.
        if (!button.GetSafeHwnd()) continue;
        CRect r;
        // The rectangle is in screen coordinates, but only its width and height are used, so no
        // conversion is needed.
        button.GetWindowRect(&r);
        button.MoveWindow(static_cast<int>(at.x), static_cast<int>(at.y),
                          static_cast<int>(r.Width()), static_cast<int>(r.Height()));
    }
    for (CWnd* page : {static_cast<CWnd*>(base_.get()), static_cast<CWnd*>(picture_.get()),
                       static_cast<CWnd*>(keyboard_.get())}) {
        // Pages start right of the button column and below the title band. The lower bound of 0
        // keeps a tiny window from asking for a negative size: a width of 50 would otherwise give
        // -26.
        if (page != nullptr && page->GetSafeHwnd())
            page->MoveWindow(76, 37, std::max(0, width - 76), std::max(0, height - 37));
    }
}

// Sets the state of every button and page in one pass, so the previously shown page need not be
// remembered.
void CDlgSet::ShowPage(UINT buttonId) {
    const std::pair<UINT, CWnd*> pages[] = {{kBasePageId, base_.get()},
                                            {kPicturePageId, picture_.get()},
                                            {kKeyboardPageId, keyboard_.get()}};
    for (const auto& [id, page] : pages) {
        Button(id).SetSelected(id == buttonId);
        // Asks for a repaint, so that the changed selection becomes visible.
        Button(id).Invalidate();
        if (page != nullptr) page->ShowWindow(id == buttonId ? SW_SHOW : SW_HIDE);
    }
}

BOOL CDlgSet::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        // The window closes with IDOK as its result; there is no separate cancel path here.
        case kCloseId: EndDialog(IDOK); return TRUE;
        case kBasePageId:
        case kPicturePageId:
        case kKeyboardPageId: ShowPage(LOWORD(wParam)); return TRUE;
        default: return CDialogEx::OnCommand(wParam, lParam);
    }
}

void CDlgSet::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    // Painted first, because this fill covers the whole client area and would hide anything drawn
    // earlier.
    dc.FillSolidRect(&c, RGB(13, 30, 46));
    // The column spans x 1 to 74 and ends one pixel above the bottom edge, leaving room for the
    // frame lines drawn below.
    dc.FillSolidRect(1, 36, 74, static_cast<int>(c.Height()) - 37, spoolet::kDialogBody);
    CFont font;
    font.CreateFont(20, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "微软雅黑");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(spoolet::kDialogText);
    CRect title(5, 4, 155, 38);
    dc.DrawText("播放器设置", -1, &title, DT_WORDBREAK);
    // The local font and pen are destroyed before dc, so each must be replaced by the former
    // object first.
    dc.SelectObject(oldFont);
    CPen pen(PS_SOLID, 1, RGB(0, 7, 10));
    CPen* old = dc.SelectObject(&pen);
    // The last column and row inside the client area: a width of 600 gives 599.
    const int right = static_cast<int>(c.right) - 1, bottom = static_cast<int>(c.bottom) - 1;
    // One line under the title band, then the outer frame drawn as a closed path from the top left
    // corner.
    dc.MoveTo(0, 35);
    dc.LineTo(right, 35);
    dc.MoveTo(0, 0);
    dc.LineTo(right, 0);
    dc.LineTo(right, bottom);
    dc.LineTo(0, bottom);
    dc.LineTo(0, 0);
    dc.SelectObject(old);
}

void CDlgSet::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    // Keeps the close button at the right edge and the pages filling the rest after each change of
    // size.
    LayoutControls();
}

void CDlgSet::OnLButtonDown(UINT flags, CPoint point) {
    // Any free spot drags the window, as its caption would.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    // The drag message is posted, so this handler finishes before the move begins.
    CDialogEx::OnLButtonDown(flags, point);
}

void CDlgSet::OnDestroy() {
    CDialogEx::OnDestroy();
    for (CWnd* page : {static_cast<CWnd*>(base_.get()), static_cast<CWnd*>(picture_.get()),
                       static_cast<CWnd*>(keyboard_.get())}) {
        // Only the windows go here; the page objects live on in their unique_ptrs, so their
        // pointers stay valid.
        if (page != nullptr) page->DestroyWindow();
    }
}
