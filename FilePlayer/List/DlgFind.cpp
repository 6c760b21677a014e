/*
 * Filters the play list while the user types. Each change of the edit field runs FilterList on the
 * whole text and sends the result to the parent window, which shows it; the play list itself is
 * not altered here. The box keeps no result of its own.
 */
#include "FilePlayer/List/DlgFind.h"

#include "FilePlayer/List/PlayList.h"
#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/SpooletTemplates.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pen.h"

namespace {
constexpr COLORREF kFindColour = RGB(6, 47, 79);
}

CDlgFind::CDlgFind(CWnd* parent) : CDialogEx(spoolet::kFindTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

BOOL CDlgFind::OnInitDialog() {
    CDialogEx::OnInitDialog();
    label_.Create("文件名称:", WS_CHILD | WS_VISIBLE, CRect(2, 12, 62, 37), this, kLabelId);
    label_.SetTextFont("宋体", 12, RGB(208, 211, 222), 0);
    label_.SetBkColor(kFindColour);
    label_.SetText("文件名称:");
    edit_.SetEditFont(13, "宋体");
    edit_.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(64, 8, 100, 28), this, kEditId);
    LayoutControls();
    return TRUE;
}

BOOL CDlgFind::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kEditId && HIWORD(wParam) == EN_CHANGE) {
        // Sent, not posted: the list shows the matches before they go.
        const PlayList found = FilterList(edit_.GetWindowText());
        // The parent gets a pointer to a local list, so it must be done with it, or have copied
        // it, before SendMessage returns.
        if (CWnd* parent = GetParent())
            parent->SendMessage(spoolet::kMsgShowItems, reinterpret_cast<WPARAM>(&found), 0);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgFind::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kFindColour);
    CPen line(PS_SOLID, 1, RGB(0, 7, 10));
    CPen* old = dc.SelectObject(&line);
    dc.MoveTo(0, 0);
    dc.LineTo(static_cast<int>(client.right), 0);
    dc.SelectObject(old);
}

void CDlgFind::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    LayoutControls();
}

// Also runs from OnSize, which may come before the controls exist.
void CDlgFind::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    if (label_.GetSafeHwnd()) label_.MoveWindow(2, 12, 60, 25);
    // 69 is the 64 pixels left of the field plus a margin of 5: a 250-pixel strip gives a field of
    // 181. Below 69 the width stays at 0 instead of turning negative.
    if (edit_.GetSafeHwnd()) edit_.MoveWindow(64, 8, std::max(0, static_cast<int>(c.Width()) - 69), 20);
}
