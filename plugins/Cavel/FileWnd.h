#pragma once
// The file paths page: the folders for snapshots, local recordings and downloads (settings of
// the business layer, in the snapshot) and the video comparer's record folder (stored at once
// by every save). Every folder is kept with a final "/".
#include <array>
#include <memory>
#include <string>

#include "Platform/Ui/ComboBox.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "plugins/Cavel/CavelPage.h"

namespace cavel {

class CFileWnd : public CCavelPage {
public:
    enum Row { kCapture, kRecording, kDownload, kComparer, kRowCount };
    static constexpr int kSettingRows = 3;  // the rows of the setting list, in the snapshot
    static constexpr UINT kFirstBoxId = 5751;
    static constexpr UINT kFirstChooseId = 5755;
    static constexpr UINT kSaveId = 5759;
    // The stored value holds 1024 bytes with the final "/".
    static constexpr int kMaxPathChars = 1023;

    CFileWnd();
    ~CFileWnd() override;

    void LoadSettings() override;
    bool IsModified() const override;
    void SaveSettings() override;
    void RevertChanges() override;
    void TakeSnapshot();

    CComboBox& PathBox(Row row) { return *boxes_[row]; }
    CPngButton& ChooseButton(Row row) { return *choose_[row]; }
    CPngButton& SaveButton() { return save_; }

protected:
    void CreateControls() override;
    void LayoutControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnChoose(Row row);
    std::string Text(Row row) const;

    std::array<std::unique_ptr<CFontStatic>, kRowCount + 1> texts_;
    std::array<std::unique_ptr<CComboBox>, kRowCount> boxes_;
    std::array<std::unique_ptr<CPngButton>, kRowCount> choose_;
    CPngButton save_;
    std::array<std::string, kSettingRows> snapshot_;
};

}  // namespace cavel
