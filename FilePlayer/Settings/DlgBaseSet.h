#pragma once
// The basic settings page: whether the main window stays on top of other windows.
#include "FilePlayer/Settings/SettingsPage.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/Font.h"

class CDlgBaseSet : public CSettingsPage {
public:
    static constexpr UINT kLabelId = 2001;
    static constexpr UINT kChoiceId = 2002;
    static constexpr UINT kSaveId = 2003;
    static constexpr UINT kDescriptionId = 2004;
    // Items of the choice list.
    static constexpr int kAlwaysOnTop = 0;
    static constexpr int kNeverOnTop = 1;

    explicit CDlgBaseSet(CWnd* parent = nullptr);

    CComboBox& Choice() { return choice_; }
    CPngButton& SaveButton() { return save_; }

    // The choice last saved: 1 "从不置顶", 0 "始终置顶".
    int notOnTopChoice = 1;

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Save();

    CFontStatic label_;
    CFontStatic description_;
    CComboBox choice_;
    CPngButton save_;
    CFont font_;
};
