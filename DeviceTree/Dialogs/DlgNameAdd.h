#pragma once
// The dialog that asks for the name of a custom group or a scene: the typed name must not be
// empty after trimming, must fit 36 bytes (18 Chinese characters) and must hold none of the
// special characters. OK closes it only with a name that passed; GetName gives that name,
// trimmed as it was checked.
#include <string>

#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgNameAdd : public CDlgBaseMode {
public:
    static constexpr UINT kLabelId = 3001;
    static constexpr UINT kNameId = 3002;
    static constexpr UINT kConfirmId = 3003;
    static constexpr UINT kCancelId = 3004;
    static constexpr size_t kMaxNameBytes = 36;

    // Set by the caller before DoModal.
    std::string title;
    std::string name;

    std::string GetName() const { return name; }

    BOOL OnInitDialog() override;
    void OnOK() override { OnConfirm(); }

    // The refusal of a name, or empty when it may be taken; the trimmed name is its input.
    std::string CheckName(const std::string& trimmed) const;

protected:
    // What tells the two dialogs apart.
    struct Look {
        UINT templateId;
        const char* label;
        CRect labelRect;  // left, top, width, height from the client's top-left
        int fieldLeft;
        const char* subject;  // what the length message names
    };
    CDlgNameAdd(const Look& look, CWnd* parent);

    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnConfirm();
    void Layout();
    void Refuse(const std::string& message);

    const Look look_;
    CFontStatic label_;
    CCustomEdit field_;
    CPngButton confirm_;
    CPngButton cancel_;
};

// "添加自定义组" or "修改自定义组".
class CDlgCustomGroupAdd : public CDlgNameAdd {
public:
    static constexpr UINT kTemplateId = 1023;
    explicit CDlgCustomGroupAdd(CWnd* parent);
};

// "添加场景" or "修改场景名称".
class CDlgSceneAdd : public CDlgNameAdd {
public:
    static constexpr UINT kTemplateId = 1024;
    explicit CDlgSceneAdd(CWnd* parent);
};

// The characters a name may not hold, as the refusal lists them.
extern const char* const kRefusedNameCharacters;
