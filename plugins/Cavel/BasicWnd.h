#pragma once
// The general page: eleven check boxes and four lists of the operator's common settings,
// from three stores of the business layer (the setting list, the auto-login flag and the
// update-check flag), with a snapshot of what was last loaded or saved.
#include <array>
#include <memory>

#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Button.h"
#include "Platform/Ui/ComboBox.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "plugins/Cavel/CavelPage.h"

namespace cavel {

class CBasicWnd : public CCavelPage {
public:
    // The boxes, in the order of the snapshot.
    enum Box {
        kToolBar, kAutoLogin, kUpdateCheck, kRestorePreview, kReconnectInfo, kFloatPtz,
        kFixedToolBar, kMediaInfo, kGpsInfo, kPlayTimeLimit, kHideOnline, kBoxCount
    };
    enum List { kMaxPreview, kReconnect, kPlayMinutes, kKeepDays, kListCount };
    static constexpr UINT kFirstBoxId = 5701;
    static constexpr UINT kFirstListId = 5721;
    static constexpr UINT kSaveId = 5730;

    struct Snapshot {
        std::array<int, kBoxCount> boxes{};
        std::array<int, kListCount> lists{};
    };

    CBasicWnd();
    ~CBasicWnd() override;

    void LoadSettings() override;
    bool IsModified() const override;
    void SaveSettings() override;
    void RevertChanges() override;
    void TakeSnapshot();

    CButton& BoxControl(Box box) { return *boxes_[box]; }
    CComboBox& ListControl(List list) { return *lists_[list]; }
    CPngButton& SaveButton() { return save_; }
    // The value a list stands for now, read back by its own rule.
    int ListValue(List list) const;
    const Snapshot& Taken() const { return snapshot_; }

protected:
    void CreateControls() override;
    void LayoutControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The check boxes: black text in the page font over the page colour.
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    bool Checked(Box box) const;
    void Check(Box box, bool on);
    void SelectValue(List list, int value);
    // Enables what depends on another control; with uncheck, a cleared tool-bar box also
    // clears the fixed-tool-bar box (the click, not the load).
    void ApplyDependencies(bool uncheck);
    Snapshot Current() const;

    std::array<std::unique_ptr<CFontStatic>, 6> texts_;
    std::array<std::unique_ptr<CButton>, kBoxCount> boxes_;
    std::array<std::unique_ptr<CComboBox>, kListCount> lists_;
    CPngButton save_;
    CBrush box_brush_;
    Snapshot snapshot_;
};

}  // namespace cavel
