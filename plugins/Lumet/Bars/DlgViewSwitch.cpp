/*
 * Builds a pop-up of image buttons from the layout table and passes a click on to the video grid.
 * Button i belongs to table row i, and creating, placing and enabling all rely on that shared
 * index. A click travels from OnCommand to OnLayoutButton, which sets the grid's mode and moves
 * the highlight. The skin module has to be set before Create, because the images are loaded while
 * the dialog initialises. The shown flag is raised through SetShown and cleared here when a
 * deactivation hides the window.
 */
#include "plugins/Lumet/Bars/DlgViewSwitch.h"

#include <QEvent>
#include <algorithm>
#include <mutex>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"

namespace {

constexpr DWORD kPickerButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | BS_MULTILINE;
constexpr UINT kFirstCommand = 2000;
constexpr UINT kLastCommand = 2114;

void RegisterViewSwitchTemplate() {
    // The constructor runs for each picker, but the template is registered once per process.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(CDlgViewSwitch::kTemplateId,
                               DialogTemplate{WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 178, 94});
    });
}

}  // namespace

CDlgViewSwitch::CDlgViewSwitch() : CDialog(kTemplateId) { RegisterViewSwitchTemplate(); }

BOOL CDlgViewSwitch::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgViewSwitch::OnInitDialog() {
    CDialog::OnInitDialog();
    SkinXml::GetInstance()->GetViewStyle("Function", "LiveVideo", "DlgSmall", m_style);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const lumet::LayoutButton& row = lumet::kLayoutButtons[i];
        m_buttons[i].Create("", kPickerButtonStyle, CRect(0, 0, kButtonSize, kButtonSize), this, row.id);
        m_buttons[i].LoadImageFromResource(m_hSkin, row.image);
        m_buttons[i].ShowWindow(SW_SHOW);
    }
    // The window is sized first, then the buttons are placed explicitly, since a window that
    // already fits gets no size change to trigger OnSize.
    FitButtons();
    LayoutButtons();
    return TRUE;
}

// The template is narrower than the first row's seven buttons (5 + 7 x 44 pixels); the
// picker widens to hold them all, so that no layout is out of reach.
void CDlgViewSwitch::FitButtons() {
    CRect window;
    GetWindowRect(&window);
    CRect client;
    GetClientRect(&client);
    int right = 0, bottom = 0;
    for (const lumet::LayoutButton& row : lumet::kLayoutButtons) {
        const lumet::LayoutButtonPoint at = lumet::LayoutButtonPlace(row.row, row.column, 0, 0);
        right = std::max(right, at.x + kButtonSize + kFitMargin);
        bottom = std::max(bottom, at.y + kButtonSize + kFitMargin);
    }
    // The window needs its border on top of the client width. With the first row ending at 313,
    // right is 318; a client of 300 in a window of 306 then gives 318 + 6 = 324. A client that is
    // already wider keeps its width.
    const int cx = std::max<int>(client.Width(), right) + window.Width() - client.Width();
    const int cy = std::max<int>(client.Height(), bottom) + window.Height() - client.Height();
    SetWindowPos(0, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
}

// Gives null for an id outside the table and for a button not yet created; Highlight takes that
// null as "none".
CPngButton* CDlgViewSwitch::Button(UINT id) {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (lumet::kLayoutButtons[i].id == id && m_buttons[i].GetSafeHwnd() != 0)
            return &m_buttons[i];
    return nullptr;
}

void CDlgViewSwitch::LayoutButtons() {
    CRect c;
    GetClientRect(&c);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // A size event can arrive before OnInitDialog has created the buttons.
        if (m_buttons[i].GetSafeHwnd() == 0) continue;
        const lumet::LayoutButton& row = lumet::kLayoutButtons[i];
        const lumet::LayoutButtonPoint at = lumet::LayoutButtonPlace(row.row, row.column, c.left, c.top);
        m_buttons[i].MoveWindow(at.x, at.y, kButtonSize, kButtonSize);
    }
}

void CDlgViewSwitch::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutButtons();
}

// Keeps at most one button selected by clearing the old one before marking the new. Null just
// clears.
void CDlgViewSwitch::Highlight(CPngButton* button) {
    if (m_pHighlighted != nullptr) {
        m_pHighlighted->SetSelected(false);
        m_pHighlighted->Invalidate();
    }
    m_pHighlighted = button;
    if (m_pHighlighted != nullptr) {
        m_pHighlighted->SetSelected(true);
        m_pHighlighted->Invalidate();
    }
}

void CDlgViewSwitch::UpdateLayoutButtons() {
    if (m_pGrid == nullptr) return;
    const int maximum = m_pGrid->MaxPreviewCount();
    // A layout needing exactly the maximum stays enabled: with a maximum of 16, 16 panes can be
    // picked and 25 cannot.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].GetSafeHwnd() != 0)
            m_buttons[i].EnableWindow(lumet::kLayoutButtons[i].panes <= maximum);
    int mode = 0;
    m_pGrid->GetLayoutMode(&mode, nullptr);
    Highlight(Button(lumet::HighlightedLayoutButton(mode, maximum)));
}

BOOL CDlgViewSwitch::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // The whole id range is consumed here, including ids that have no table row; other commands go
    // to the base dialog.
    if (id >= kFirstCommand && id <= kLastCommand) {
        OnLayoutButton(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgViewSwitch::OnLayoutButton(UINT id) {
    // Starts from the current highlight, so an unknown id ends up restoring it.
    CPngButton* target = m_pHighlighted;
    const lumet::LayoutButton* row = lumet::FindLayoutButton(id);
    if (row != nullptr) {
        if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != 0) m_pGrid->SetLayoutMode(row->mode, false);
        target = Button(id);
    }
    // An id outside the table keeps the highlight where it was.
    Highlight(nullptr);
    Highlight(target);
    // Hiding depends on a deactivation event, so the picker takes the activation back after the
    // grid has changed; otherwise a later click elsewhere might not close it.
    GetQWidget()->activateWindow();
}

bool CDlgViewSwitch::event(QEvent* e) {
    const bool handled = CDialog::event(e);
    if (e->type() == QEvent::WindowDeactivate) OnDeactivate();
    return handled;
}

void CDlgViewSwitch::OnDeactivate() {
    POINT cursor{};
    if (!GetCursorPos(&cursor)) return;
    ScreenToClient(&cursor);
    CRect c;
    GetClientRect(&c);
    // With the cursor still inside, the picker stays open and its flag stays set.
    if (c.PtInRect(cursor) || !m_bShown) return;
    UpdateLayoutButtons();
    ShowWindow(SW_HIDE);
    m_bShown = false;
}

void CDlgViewSwitch::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    // Fills everything with the frame colour, then the inner part, which leaves a frame 3 pixels
    // wide.
    dc.FillSolidRect(&c, m_style.frameColor.ToColorRef());
    CRect inner = c;
    inner.DeflateRect(3, 3);
    dc.FillSolidRect(&inner, m_style.currentFrameColor.ToColorRef());
}

// OnPaint covers the whole client area, so erasing first would only add flicker.
BOOL CDlgViewSwitch::OnEraseBkgnd(CDC*) { return TRUE; }
