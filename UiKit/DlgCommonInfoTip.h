#pragma once
// CDlgCommonInfoTip: the plain info tip with one text.
#include <string>

#include "UiKit/DlgInfoTip.h"
#include "UiKit/FontStatic.h"

class CDlgCommonInfoTip : public CDlgInfoTip {
public:
    static constexpr UINT kTextId = 2000;

    explicit CDlgCommonInfoTip(CWnd* parent);

    // The one tip of the process: the first call makes it with the module and creates its
    // window without parent; later calls ignore the argument.
    static CDlgCommonInfoTip* GetInstance(HMODULE skinModule);

    // Creates the hidden window with the process's skin module (SetKitSkinModule).
    BOOL CreateTip(CWnd* parent);
    // Sets the text; a tip not shown yet is placed, shown and its auto-close check started.
    void ShowTip(const std::string& text);
    std::string GetText() const { return text_.GetText(); }

    BOOL OnInitDialog() override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    void InitTextControl();
    void LayoutControls();

    CFontStatic text_;
};
