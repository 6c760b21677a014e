#pragma once
// What the settings window's pages share: the dark body painted under their controls, and
// labels and save buttons in the pages' one style.
#include "Platform/Ui/DialogEx.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CSettingsPage : public CDialogEx {
public:
    static constexpr COLORREF kDescriptionBack = RGB(36, 62, 85);

    using CDialogEx::CDialogEx;

protected:
    void OnPaint() override;

    // A label of the page's font at that place, on its own background.
    void MakeLabel(CFontStatic& label, UINT id, const char* text, const CRect& place,
                   COLORREF background);
    // The save button "保存" (picture 177) at that place.
    void MakeSaveButton(CPngButton& button, UINT id, const CRect& place);
};
