#pragma once
// The alarm sound page: a sound file per alarm type of the client database's table, tried
// with the test button and stored per type. Changes are the files chosen since the last save,
// pending per type; an entry whose save fails stays pending for the next one.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Common/Domain/LocalRecords.h"
#include "Platform/Ui/ComboBox.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "plugins/Cavel/CavelPage.h"

namespace cavel {

// The sound file of a type without one stored: "<program folder>/alarmsound/…wav"; empty when
// the program folder cannot be told.
std::string DefaultSoundPath(int alarmType, const std::string& programFolder);

class CAlarmWnd : public CCavelPage {
public:
    static constexpr UINT kDescriptionId = 5770;
    static constexpr UINT kLabelId = 5771;
    static constexpr UINT kPathBoxId = 5772;
    static constexpr UINT kChooseId = 5773;
    static constexpr UINT kTestId = 5774;
    static constexpr UINT kTypeListId = 5775;
    static constexpr UINT kSaveId = 5784;
    static constexpr UINT kDefaultId = 5785;

    using Pending = std::vector<std::pair<int, std::string>>;

    // programFolder holds alarmsound/; empty takes the running program's folder.
    explicit CAlarmWnd(std::string programFolder = std::string());
    ~CAlarmWnd() override;

    void LoadSettings() override;
    bool IsModified() const override { return !pending_.empty(); }
    void SaveSettings() override;
    void RevertChanges() override;

    CComboBox& PathBox() { return path_; }
    CComboBox& TypeList() { return types_; }
    CPngButton& Button(UINT id);
    const Pending& PendingChanges() const { return pending_; }
    const std::vector<ALARM_TYPE_INFO>& Rows() const { return rows_; }

protected:
    void CreateControls() override;
    void LayoutControls() override;
    void CancelOnClose() override { RevertChanges(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    ALARM_TYPE_INFO* SelectedRow();
    // The selected row's path, or its type's default; keepWhenNoFolder leaves the box as it
    // is when there is no default to give.
    void ShowRowPath(bool keepWhenNoFolder);
    void OnTypeChanged() { ShowRowPath(false); }
    void OnPathKillFocus();
    void OnChooseFile();
    void OnTestSound();
    void ReadRows();
    std::string BoxText() const;

    std::string program_folder_;
    CFontStatic description_;
    CFontStatic label_;
    CComboBox path_;
    CComboBox types_;
    CPngButton choose_;
    CPngButton test_;
    CPngButton save_;
    CPngButton default_;
    std::vector<ALARM_TYPE_INFO> rows_;
    Pending pending_;
};

}  // namespace cavel
