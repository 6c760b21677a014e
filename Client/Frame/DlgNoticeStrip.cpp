/*
 * Builds the label and the exit button at provisional rectangles and lets Layout put them in
 * place, first at the end of OnInitDialog and then on every size message. The derived class
 * supplies the text through NoticeText, which is pure virtual and so is called from OnInitDialog,
 * not from the constructor.
 */
#include "Client/Frame/DlgNoticeStrip.h"

#include "Client/Frame/FrameControls.h"
#include "Client/Frame/FrameTemplates.h"
#include "Platform/Ui/Dc.h"

CDlgNoticeStrip::CDlgNoticeStrip(UINT templateId, CWnd* parent, int labelLeft,
                                 int labelWidthLess)
    : CDialog(templateId, parent), labelLeft_(labelLeft), labelWidthLess_(labelWidthLess) {
    RegisterFrameTemplates();
}

BOOL CDlgNoticeStrip::OnInitDialog() {
    CDialog::OnInitDialog();
    background_ = kvframe::BaseDialogColour();
    kvframe::MakeLabel(label_, this, kLabelId, NoticeText().c_str(), 0, CRect(0, 0, 20, 20));
    kvframe::MakeButton(exitButton_, this, kExitButtonId, skinModule_, kvframe::kButtonStrip,
                        "退出系统", CRect(0, 0, 92, 28));
    Layout();
    return TRUE;
}

void CDlgNoticeStrip::Layout() {
    // A size message can arrive before OnInitDialog has made the controls, so nothing is moved
    // until both have a window.
    if (!label_.GetSafeHwnd() || !exitButton_.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    CRect button;
    exitButton_.GetWindowRect(&button);
    // Only the position changes here, the button keeps its size. In a client area of 500 by 80 it
    // goes to x = 250 - 50 = 200 and y = 80 - 30 = 50.
    exitButton_.MoveWindow(client.CenterPoint().x - 50, client.bottom - 30, button.Width(),
                           button.Height());
    label_.MoveWindow(client.left + labelLeft_, 10, client.Width() - labelWidthLess_, 25);
}

void CDlgNoticeStrip::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, background_);
}

void CDlgNoticeStrip::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

BOOL CDlgNoticeStrip::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kExitButtonId) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
