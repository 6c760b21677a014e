#pragma once
// The find box: a strip inside the play list that shows the items whose name, before its
// first dot, holds the typed text.
#include "Platform/Ui/DialogEx.h"
#include "UiKit/CustomEdit.h"
#include "UiKit/FontStatic.h"

class CDlgFind : public CDialogEx {
public:
    static constexpr UINT kLabelId = 6012;
    static constexpr UINT kEditId = 5002;

    explicit CDlgFind(CWnd* parent = nullptr);

    CCustomEdit& Edit() { return edit_; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void LayoutControls();

    CFontStatic label_;
    CCustomEdit edit_;
};
