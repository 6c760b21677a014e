#pragma once
// CDlgMarkAdd: asks for the name of a new label on a selected span. OK closes it only when
// the name is not blank; the name is kept as typed (at most 32 characters).
#include <string>

#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgMarkAdd : public CDlgBaseMode {
public:
    static constexpr UINT kTemplateId = 1034;
    static constexpr UINT kLabelId = 3001, kNameId = 3002, kConfirmId = 3003, kCancelId = 3004;
    static constexpr int kMaxNameLength = 32;

    explicit CDlgMarkAdd(CWnd* parent);

    std::string GetMarkName() const { return name_; }
    CCustomEdit& NameEdit() { return field_; }
    CPngButton& ConfirmButton() { return confirm_; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();

    CFontStatic label_;
    CCustomEdit field_;
    CPngButton confirm_, cancel_;
    std::string name_;
};
