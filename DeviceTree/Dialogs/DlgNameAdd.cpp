/*
 * Runs a small modal dialog that asks for one name, with a Look supplying the texts and positions
 * that differ between its two variants. OnInitDialog builds the controls and fills in the caller's
 * name. Confirming trims the typed text, passes it through CheckName, and either stores it in name
 * and closes, or shows the refusal and keeps the dialog open.
 */
#include "DeviceTree/Dialogs/DlgNameAdd.h"

#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Win/DebugOutput.h"
#include "UiKit/DlgMessage.h"

namespace {

// Works on single bytes. Letters, digits, the space and & ' ( ) + , - . fall between the ranges
// and pass.
bool IsRefusedByte(char c) {
    return (c >= 0x21 && c <= 0x25) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E) || c == 0x2F || c == 0x2A;
}

// " Gate 1 " has its first non-blank at 1 and its last at 6, so 6 - 1 + 1 = 6 bytes remain and the
// inner space stays. All-blank text returns early, because substr would throw on npos.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

// Here this is display text that CheckName appends to its refusal; IsRefusedByte makes the
// decision.
const char* const kRefusedNameCharacters = "! \" # $ % : ; < = > ? @ { | } ~ / [ \\ ] ^ _ * ";

// The base takes look.templateId from the parameter because look_ is not initialised until the
// base is constructed.
CDlgNameAdd::CDlgNameAdd(const Look& look, CWnd* parent)
    : CDlgBaseMode(look.templateId, parent), look_(look) {
    RegisterEmptyTemplate(look.templateId, WS_POPUP | WS_VISIBLE | WS_SYSMENU, 172, 84);
}

// The label spans 18 to 18 + 85 = 103, so the field at 106 starts 3 pixels after it.
CDlgCustomGroupAdd::CDlgCustomGroupAdd(CWnd* parent)
    : CDlgNameAdd({kTemplateId, "自定义组名称:", CRect(18, 55, 85, 16), 106, "自定义组名称"},
                  parent) {}

CDlgSceneAdd::CDlgSceneAdd(CWnd* parent)
    : CDlgNameAdd({kTemplateId, "场景名称:", CRect(22, 55, 78, 16), 103, "场景名称"}, parent) {}

BOOL CDlgNameAdd::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetDialogCaption(*this, title);

    CreateSkinLabel(label_, this, kLabelId, look_.label, CFontStatic::kCentred);
    CreateSkinEdit(field_, this, kNameId, 0, name);
    field_.SetLimitText(kMaxNameBytes);

    CreateSkinButton(confirm_, this, kConfirmId, "确定", GetSkinModule());
    CreateSkinButton(cancel_, this, kCancelId, "取消", GetSkinModule());
    Layout();
    field_.SetFocus();
    // FALSE tells Windows to leave the focus where SetFocus has just put it.
    return FALSE;
}

void CDlgNameAdd::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    // A size message can arrive before the controls exist; OnInitDialog calls Layout itself once
    // they do.
    if (field_.GetSafeHwnd() != 0) Layout();
}

void CDlgNameAdd::Layout() {
    CRect c;
    GetClientRect(&c);
    const CRect& l = look_.labelRect;
    // The right and bottom of labelRect hold a width and a height, which is what MoveWindow
    // expects.
    label_.MoveWindow(c.left + l.left, c.top + l.top, l.right, l.bottom);
    field_.MoveWindow(c.left + look_.fieldLeft, c.top + 53, 120, 17);
    confirm_.MoveWindow(c.right - 217, c.bottom - 45, 92, 28);
    cancel_.MoveWindow(c.right - 122, c.bottom - 45, 92, 28);
}

BOOL CDlgNameAdd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kConfirmId:
            OnConfirm();
            return TRUE;
        case kCancelId:
            EndDialog(IDCANCEL);
            return TRUE;
        default:
            return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

// Length is tested first, so a name that is both too long and holds a refused character gets only
// the length message, with the limits 36 and 18.
std::string CDlgNameAdd::CheckName(const std::string& trimmed) const {
    if (trimmed.size() > kMaxNameBytes) {
        std::string message;
        FormatToString(message, "%s超过限定字符长度: 英文%d  中文%d", look_.subject,
                       static_cast<int>(kMaxNameBytes), static_cast<int>(kMaxNameBytes / 2));
        return message;
    }
    for (char c : trimmed)
        if (IsRefusedByte(c))
            return std::string("不能包含下列特殊字符:\n") + kRefusedNameCharacters;
    return std::string();
}

void CDlgNameAdd::OnConfirm() {
    const std::string trimmed = Trim(field_.GetWindowText());
    if (trimmed.empty()) {
        // Blank input leaves the field as it is, whereas Refuse empties it.
        MessageBox(0, "请输入有效值", "提示", MB_OK);
        return;
    }
    const std::string refusal = CheckName(trimmed);
    if (!refusal.empty()) {
        // A refused name within the length limit must have failed on a character, so only that
        // case is traced.
        if (trimmed.size() <= kMaxNameBytes)
            OutputDebugStringA((trimmed + "该特殊字符编码为").c_str());
        Refuse(refusal);
        return;
    }
    // name changes only here, so after a cancel GetName still gives what the caller set.
    name = trimmed;
    EndDialog(IDOK);
}

void CDlgNameAdd::Refuse(const std::string& message) {
    CDlgMessage box(GetSkinModule(), this);
    box.SetTitle("提示");
    box.SetMessageText(message.c_str());
    box.SetMessageType(CDlgMessage::kNotice);
    box.DoModal();
    field_.SetWindowText("");
    field_.SetFocus();
}
