/*
 * Runs the player's message dialogs on one base class and supplies the band painter that other
 * dialogs use too. The three derived classes only choose template, message, caption and two flags;
 * the base creates the controls from these in OnInitDialog and turns a pressed button into the
 * result of the modal call in OnCommand. A caller therefore learns the answer from DoModal alone,
 * as IDOK or IDCANCEL.
 */
#include "FilePlayer/Dialogs/DlgNotice.h"

#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletTemplates.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Pen.h"

namespace spoolet {

// Call it only from a paint handler, since it opens its own CPaintDC on the window. The body is
// filled first and the band laid over its top, so swapping the two fills would hide the band.
void PaintDialogBand(CWnd& wnd, COLORREF band, bool separator, const char* title) {
    CPaintDC dc(&wnd);
    CRect c;
    wnd.GetClientRect(&c);
    dc.FillSolidRect(&c, kDialogBody);
    dc.FillSolidRect(0, 0, static_cast<int>(c.Width()), kDialogBandHeight, band);
    if (separator) {
        CPen pen(PS_SOLID, 1, RGB(0, 7, 10));
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(0, kDialogBandHeight);
        dc.LineTo(static_cast<int>(c.right), kDialogBandHeight);
        // The old pen goes back before the local one is destroyed at the end of the block; a pen
        // must not be deleted while it is selected. The font below follows the same rule.
        dc.SelectObject(old);
    }
    CFont font;
    font.CreateFont(15, 0, 0, 0, 700, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "宋体");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kDialogText);
    CRect text(4, 5, 104, 27);
    dc.DrawText(title, -1, &text, DT_WORDBREAK);
    dc.SelectObject(old);
}

}  // namespace spoolet

namespace {
constexpr DWORD kNoticeButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

// Shared by both answer buttons so that they keep one size and look; x and y are the top left
// corner in the parent's client area.
void MakeAnswerButton(CPngButton& button, CWnd* parent, UINT id, const char* caption, int x,
                      int y) {
    button.Create(caption, kNoticeButtonStyle, CRect(x, y, x + 92, y + 28), parent, id);
    button.SetIgnoreTransparentPoints(true).SetRefreshParentOnLeave(false);
    button.LoadImageFromResource(GetGlimraModule(), 177);
    button.SetButtonText(caption);
    button.SetTextFont("宋体", 9, spoolet::kDialogText);
    button.SetTextRightMargin(5);
    button.ShowWindow(SW_SHOW);
}
}  // namespace

// The message is taken over, but the caption is kept as a bare pointer and read again in
// OnInitDialog, so it must outlive the dialog. String literals, as the derived classes pass them,
// do.
CDlgNotice::CDlgNotice(UINT templateId, CWnd* parent, std::string message,
                       const char* rightCaption, bool withOk, bool rightIsOk)
    : CDialogEx(templateId, parent),
      message_(std::move(message)),
      right_caption_(rightCaption),
      with_ok_(withOk),
      right_is_ok_(rightIsOk) {
    spoolet::RegisterSpooletTemplates();
}

BOOL CDlgNotice::OnInitDialog() {
    CDialogEx::OnInitDialog();
    CRect c;
    GetClientRect(&c);
    const int width = static_cast<int>(c.Width()), height = static_cast<int>(c.Height());
    text_.Create("", WS_CHILD | WS_VISIBLE, CRect(5, 80, width - 5, 100), this, kMessageId);
    text_.SetTextFont("宋体", 12, spoolet::kDialogText, 0);
    text_.SetBkColor(spoolet::kDialogBody);
    text_.SetAlignment(CFontStatic::kCentred);
    // The message reaches the control here and not again, so a text set after opening would change
    // MessageText but not what is shown.
    text_.SetText(message_.c_str());
    close_.Create("", kNoticeButtonStyle, CRect(width - 25, 1, width - 5, 21), this, kCloseId);
    close_.SetIgnoreTransparentPoints(true).SetRefreshParentOnLeave(false);
    close_.LoadImageFromResource(GetGlimraModule(), 166);
    close_.ShowWindow(SW_SHOW);
    // Two 92-pixel buttons at width - 160 and width - 90 would overlap by 22 pixels, and the
    // right one would stand 2 pixels past a 300-pixel client area: they stand 8 pixels apart
    // with 8 to spare at the right edge.
    if (with_ok_) MakeAnswerButton(ok_, this, kOkId, "确定", width - 200, height - 38);
    MakeAnswerButton(right_, this, kRightId, right_caption_, width - 100, height - 38);
    CenterWindow();
    return TRUE;
}

// The close button counts as a refusal even in dialogs whose single answer button means OK.
BOOL CDlgNotice::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kOkId: EndDialog(IDOK); return TRUE;
        case kCloseId: EndDialog(IDCANCEL); return TRUE;
        case kRightId: EndDialog(right_is_ok_ ? IDOK : IDCANCEL); return TRUE;
        default: return CDialogEx::OnCommand(wParam, lParam);
    }
}

void CDlgNotice::OnPaint() { spoolet::PaintDialogBand(*this, RGB(7, 22, 40), true, "提醒"); }

void CDlgNotice::OnLButtonDown(UINT flags, CPoint point) {
    if (point.y < spoolet::kDialogBandHeight)
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CDialogEx::OnLButtonDown(flags, point);
}

// Without a left button the single "确定" is the right-hand one: it arrives as kRightId, and the
// last flag makes it answer IDOK.
CDlgError::CDlgError(CWnd* parent)
    : CDlgNotice(spoolet::kErrorTemplate, parent, "", "确定", false, true) {}

CDlgFileExist::CDlgFileExist(CWnd* parent)
    : CDlgNotice(spoolet::kNoticeTemplate, parent, "该文件不存在,无法播放", "确定", false,
                 true) {}

// Here both buttons exist and differ: "确定" on the left gives IDOK, "取消" on the right IDCANCEL.
CDlgWarn::CDlgWarn(CWnd* parent)
    : CDlgNotice(spoolet::kNoticeTemplate, parent, "列表文件将被清空,请确认是否这样操作？",
                 "取消", true, false) {}
