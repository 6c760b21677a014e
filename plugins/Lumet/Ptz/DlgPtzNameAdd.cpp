/*
 * Asks for a name in a dialog whose controls are made in code from the skin's styles. OnInitDialog
 * reads title_, name_ and owner_, so they must be set before the dialog opens. OnOK checks the
 * typed text and stores it in name_ only when it passes; a refused text keeps the dialog open, and
 * a cancelled one leaves name_ as it was.
 */
#include "plugins/Lumet/Ptz/DlgPtzNameAdd.h"

#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Ptz/PtzShared.h"
#include "plugins/Lumet/Ptz/PtzTemplates.h"

namespace {

constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr const char* kTooLong = "名称超过限定字符长度: 英文32  中文16";

}  // namespace

CDlgPtzNameAdd::CDlgPtzNameAdd(UINT templateId, CWnd* parent, const char* emptyNameText)
    : CDlgBaseMode(templateId, parent), empty_name_text_(emptyNameText) {
    lumet::RegisterPtzTemplates();
}

BOOL CDlgPtzNameAdd::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    lumet::ptz::SetDialogCaption(*this, title_.c_str());
    PlaceBesideOwner();
    CRect c;
    GetClientRect(&c);
    TextStyle text;
    SkinXml::GetInstance()->GetBaseStaticStyle(text);
    label_.Create("名称:", kLabelStyle, CRect(15, 70, 105, 90), this, kLabelId);
    label_.SetTextFont(text.fontFace.c_str(), text.fontSize, text.textColor.ToColorRef(), 0);
    // The label stands on the dialog's body.
    DialogStyle body;
    if (SkinXml::GetInstance()->GetBaseModalStyle(body)) label_.SetBkColor(body.bodyColor.ToColorRef());
    label_.SetText("名称:");
    TextStyle edit;
    SkinXml::GetInstance()->GetBaseEditStyle(edit);
    edit_.SetEditFont(edit.fontSize, edit.fontFace.c_str());
    edit_.SetTextColor(edit.textColor.ToColorRef());
    edit_.SetBorderColor(edit.bkColor.ToColorRef());
    edit_.Create(kEditStyle, CRect(110, 65, 280, 85), this, kEditId);
    edit_.SetWindowText(name_.c_str());
    const int right = static_cast<int>(c.right), bottom = static_cast<int>(c.bottom);
    // Both buttons are 92 wide and 28 high with a gap of 5, measured from the right and bottom
    // edges.
    lumet::ptz::MakeTextButton(ok_, this, IDOK, CRect(right - 220, bottom - 40, right - 128, bottom - 12),
                               GetSkinModule(), "确定");
    lumet::ptz::MakeTextButton(cancel_, this, IDCANCEL,
                               CRect(right - 123, bottom - 40, right - 31, bottom - 12),
                               GetSkinModule(), "取消");
    edit_.SetFocus();
    // FALSE keeps the focus just given to the edit box; TRUE would let the dialog manager choose
    // the control.
    return FALSE;
}

void CDlgPtzNameAdd::PlaceBesideOwner() {
    // The position is taken from the owner's parent: a panel whose right edge is at 500 puts the
    // dialog's left edge there, with the tops level. Without one the dialog stays where it opened.
    CWnd* panel = owner_ != nullptr ? owner_->GetParent() : nullptr;
    if (panel == nullptr) return;
    CRect r;
    panel->GetWindowRect(&r);
    SetWindowPos(0, r.right, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CDlgPtzNameAdd::OnOK() {
    const std::string typed = edit_.GetWindowText();
    if (typed.empty()) {
        ShowNotice(GetSkinModule(), this, empty_name_text_);
        return;
    }
    // The records hold 32 bytes: a longer name is refused whole, never cut inside a character.
    if (typed.size() > lumet::ptz::kMaxNameBytes) {
        ShowNotice(GetSkinModule(), this, kTooLong);
        edit_.SetFocus();
        return;
    }
    name_ = typed;
    CDlgBaseMode::OnOK();
}
