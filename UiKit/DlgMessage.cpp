/*
 * Builds a modal message box from a registered template and paints its background and icon itself.
 * The setters just store copies and flags; OnInitDialog turns them into a caption, buttons, an
 * optional check box and the text, so they belong before DoModal. InitControls places the controls
 * from the client size. The check box brush and font live from OnInitDialog to OnOK or OnCancel,
 * and OnCtlColor hands them out in between.
 */
#include "UiKit/DlgMessage.h"

#include <cstring>

#include "Platform/Ui/Dc.h"
#include "UiKit/BoundedText.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/KitTemplates.h"
#include "UiKit/PngPainter.h"
#include "UiKit/SkinXml.h"

namespace kvdlgmessage {
constexpr DWORD kButtonStyle = 0x5001200B;    // child, visible, tab stop, multi-line, owner-drawn
constexpr DWORD kCheckBoxStyle = 0x50010003;  // child, visible, tab stop, auto check box
constexpr DWORD kTextStyle = 0x50000002;      // child, visible, right
constexpr UINT kTextFormat = 20;              // DT_WORDBREAK | DT_VCENTER
constexpr COLORREF kCheckBoxColour = 0xE2E2E2;
constexpr int kButtonWidth = 92;
constexpr int kButtonHeight = 28;

// Maps a message type to its image resource; 0 stands for no icon, and DrawIcon then returns
// without painting.
UINT IconOf(int type) {
    switch (type) {
        case CDlgMessage::kQuestion:
            return 539;
        case CDlgMessage::kNotice:
            return 538;
        case CDlgMessage::kWarning:
            return 540;
        default:
            return 0;
    }
}
}  // namespace kvdlgmessage

CDlgMessage::CDlgMessage(CWnd* parent)
    : CDlgMessage(kMessageTemplate, GetKitSkinModule(), parent, false) {}

CDlgMessage::CDlgMessage(HMODULE skinModule, CWnd* parent)
    : CDlgMessage(kMessageTemplate, skinModule, parent, false) {}

// The public constructors end here with fixedTextFace false; true drops the check line together
// with its brush and font. The templates are registered here because DoModal needs the one behind
// templateId.
CDlgMessage::CDlgMessage(UINT templateId, HMODULE skinModule, CWnd* parent, bool fixedTextFace)
    : CDlgBaseMode(templateId, parent), skin_module_(skinModule), fixed_text_face_(fixedTextFace) {
    RegisterKitTemplates();
}

void CDlgMessage::SetTitle(const char* text) { CopyBoundedText(title_, sizeof title_, text); }

void CDlgMessage::SetMessageText(const char* text) {
    CopyBoundedText(message_, sizeof message_, text);
}

// An empty string marks "use the type's own text", so null becomes one and drops a text set
// earlier. SetButtonTexts(nullptr, "取消") on a question gives "是" and "取消".
void CDlgMessage::SetButtonTexts(const char* first, const char* second) {
    CopyBoundedText(first_text_, sizeof first_text_, first != nullptr ? first : "");
    CopyBoundedText(second_text_, sizeof second_text_, second != nullptr ? second : "");
}

BOOL CDlgMessage::OnInitDialog() {
    SetSkinModule(skin_module_);
    CDlgBaseMode::OnInitDialog();
    SetWindowText(title_);
    // Qualified because this class's own SetTitle hides the base's; unqualified, it would copy
    // title_ onto itself.
    CDlgBaseMode::SetTitle(title_);
    // A second DoModal makes them again.
    ReleaseCheckBoxObjects();
    if (!fixed_text_face_) {
        check_box_brush_.CreateSolidBrush(kvdlgmessage::kCheckBoxColour);
        LOGFONT lf;
        lf.lfHeight = 12;
        std::strncpy(lf.lfFaceName, "宋体", LF_FACESIZE - 1);
        check_box_font_.CreateFontIndirect(&lf);
    }
    InitControls();
    return TRUE;
}

void CDlgMessage::MakeButton(CPngButton& button, UINT id, const char* text,
                             const ButtonStyle& style) {
    button.Create("", kvdlgmessage::kButtonStyle, CRect(0, 0, 20, 20), this, id);
    button.LoadImageFromResource(skin_module_, kButtonStrip);
    button.SetTextLeftMargin(0);
    button.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
    button.SetButtonText(text);
    button.ShowWindow(SW_SHOW);
}

void CDlgMessage::InitControls() {
    ButtonStyle buttonStyle;
    SkinXml::GetInstance()->GetBaseButtonStyle(buttonStyle);
    TextStyle staticStyle;
    if (!fixed_text_face_) SkinXml::GetInstance()->GetBaseStaticStyle(staticStyle);

    const bool question = type_ == kQuestion;
    const char* first = first_text_[0] != 0 ? first_text_ : question ? "是" : "确定";
    const char* second = second_text_[0] != 0 ? second_text_ : question ? "否" : "取消";
    MakeButton(first_button_, IDOK, first, buttonStyle);
    MakeButton(second_button_, IDCANCEL, second, buttonStyle);
    // Just the value 1 asks for the check line; the default 2 leaves it out. The box starts
    // checked, so OK without touching it reports BST_CHECKED.
    const bool checkLine = !fixed_text_face_ && show_check_box_ == 1;
    if (checkLine) {
        check_box_.Create("是否删除文件", kvdlgmessage::kCheckBoxStyle, CRect(0, 0, 0, 0), this,
                          kCheckBoxId);
        check_box_.ShowWindow(SW_SHOW);
        check_box_.SetCheck(BST_CHECKED);
    }

    CRect c;
    GetClientRect(&c);
    const long w = c.Width();
    // Buttons are 28 high and end 22 above the lower edge. With w = 400, a question's two buttons
    // span 103 to 195 and 205 to 297, and the single button of a notice or warning spans 154 to
    // 246.
    const long top = c.bottom - 50;
    const long bottom = c.bottom - 22;
    if (checkLine)
        check_box_.MoveWindow(CRect(w / 2 - 97, c.bottom - 80, w / 2 - 5, c.bottom - 52));
    if (question) {
        first_button_.MoveWindow(CRect(w / 2 - 97, top, w / 2 - 5, bottom));
        second_button_.MoveWindow(CRect(w / 2 + 5, top, w / 2 + 97, bottom));
        second_button_.ShowWindow(SW_SHOW);
    } else if (type_ == kNotice || type_ == kWarning) {
        first_button_.MoveWindow(CRect(w / 2 - 46, top, w / 2 + 46, bottom));
        // The second button is created for these types too, so it has to be hidden.
        second_button_.ShowWindow(SW_HIDE);
    }

    text_.Create("", kvdlgmessage::kTextStyle, CRect(0, 0, 150, 60), this, kTextId);
    text_.SetTextFont(10, fixed_text_face_ ? "宋体" : staticStyle.fontFace.c_str());
    text_.SetTextFormat(kvdlgmessage::kTextFormat);
    text_.SetTextColor(text_colour_);
    text_.SetText(message_);
    // The left edge at 120 clears the icon, which ends at 40 + 60 = 100; the text stops 20 above
    // the buttons.
    text_.MoveWindow(CRect(c.left + 120, c.top + 80, c.right - 10, c.bottom - 70));
}

void CDlgMessage::OnPaint() {
    CPaintDC dc(this);
    DrawBackground(&dc);
    DrawIcon(&dc);
}

void CDlgMessage::DrawIcon(CDC* dc) {
    const UINT icon = kvdlgmessage::IconOf(type_);
    if (icon == 0) return;
    CRect c;
    GetClientRect(&c);
    const long left = c.left + icon_left_;
    const long top = c.top + icon_top_;
    CPngPainter(skin_module_)
        .Draw(dc, icon, left, top, left + icon_width_, top + icon_height_, FALSE);
}

HBRUSH CDlgMessage::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CDlgBaseMode::OnCtlColor(dc, wnd, ctlColor);
    // Once ReleaseCheckBoxObjects has run, IsCreated is false and a late paint request gets the
    // base's brush, not a deleted one.
    if (wnd != nullptr && wnd->GetDlgCtrlID() == static_cast<int>(kCheckBoxId) && dc != nullptr &&
        check_box_brush_.IsCreated()) {
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SelectObject(&check_box_font_);
        dc->SetBkMode(TRANSPARENT);
        return &check_box_brush_;
    }
    return brush;
}

void CDlgMessage::ReleaseCheckBoxObjects() {
    if (check_box_brush_.IsCreated()) check_box_brush_.DeleteObject();
    if (check_box_font_.IsCreated()) check_box_font_.DeleteObject();
}

void CDlgMessage::OnOK() {
    // Read before CDialog::OnOK ends the dialog. On Cancel, or without a check box, check_result_
    // keeps its former value, which is -1 until a first OK with the box.
    if (show_check_box_ == 1 && check_box_.GetSafeHwnd() != 0)
        check_result_ = check_box_.GetCheck();
    ReleaseCheckBoxObjects();
    CDialog::OnOK();
}

void CDlgMessage::OnCancel() {
    ReleaseCheckBoxObjects();
    CDlgBaseMode::OnCancel();
}

void ShowNotice(HMODULE skinModule, CWnd* parent, const char* text) {
    CDlgMessage box(skinModule, parent);
    box.SetTitle("提示");
    box.SetMessageText(text);
    box.SetMessageType(CDlgMessage::kNotice);
    box.DoModal();
}
