#pragma once
// CDlgMessage: the kit's message box, a skinned modal dialog with a caption, a type icon, a
// wrapped text and one or two answer buttons; it can show a check line under the text.
// DoModal gives IDOK for the first button or Enter, IDCANCEL for the second button, the
// caption's close button or Escape. The buttons read "是"/"否" for a question and "确定"
// otherwise, unless the caller gives its own texts.
#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Font.h"
#include "UiKit/CustomCheckbox.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/PngButton.h"
#include "UiKit/PowerStatic.h"
#include "UiKit/SkinStyles.h"

class CDlgMessage : public CDlgBaseMode {
public:
    static constexpr int kQuestion = 1;  // "是" and "否"
    static constexpr int kNotice = 2;    // "确定" alone
    static constexpr int kWarning = 3;   // "确定" alone
    static constexpr UINT kTextId = 2000;
    static constexpr UINT kCheckBoxId = 2001;
    static constexpr UINT kButtonStrip = 542;
    static constexpr int kTextBytes = 256;
    static constexpr int kButtonTextBytes = 32;

    // The skin module is the process's (SetKitSkinModule) at construction time.
    explicit CDlgMessage(CWnd* parent);
    CDlgMessage(HMODULE skinModule, CWnd* parent);

    // Copies of at most 255 bytes; null leaves the text as it was.
    void SetTitle(const char* text);
    void SetMessageText(const char* text);
    void SetMessageType(int type) { type_ = type; }
    // The two buttons' texts, copies of at most 31 bytes ("确定" and "取消" where a module
    // asks so); null or empty keeps the type's own text for that button.
    void SetButtonTexts(const char* first, const char* second);
    const char* GetTitle() const { return title_; }
    const char* GetMessageText() const { return message_; }
    int GetMessageType() const { return type_; }
    // The check line "是否删除文件" shows when this is 1; its state on OK is the check result.
    void SetShowCheckBox(int show) { show_check_box_ = show; }
    int GetCheckResult() const { return check_result_; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    // The client shell's form: no check line, the text in the fixed face "宋体".
    CDlgMessage(UINT templateId, HMODULE skinModule, CWnd* parent, bool fixedTextFace);

    void OnPaint() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    void InitControls();
    void MakeButton(CPngButton& button, UINT id, const char* text, const ButtonStyle& style);
    void DrawIcon(CDC* dc);
    void ReleaseCheckBoxObjects();

    HMODULE skin_module_;
    char title_[kTextBytes] = {};
    int icon_left_ = 40;
    int icon_top_ = 65;
    int icon_width_ = 60;
    int icon_height_ = 55;
    CPngButton first_button_;
    CPngButton second_button_;
    CPowerStatic text_;
    CCustomCheckbox check_box_;
    char message_[kTextBytes] = {};
    char first_text_[kButtonTextBytes] = {};
    char second_text_[kButtonTextBytes] = {};
    COLORREF text_colour_ = RGB(0, 0, 0);
    CBrush check_box_brush_;
    CFont check_box_font_;
    int type_ = kQuestion;
    int show_check_box_ = 2;
    int check_result_ = -1;
    bool fixed_text_face_ = false;
};

// The modules' notice: "提示" over the text, "确定" alone, modal over the parent.
void ShowNotice(HMODULE skinModule, CWnd* parent, const char* text);
