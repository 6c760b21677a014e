/*
 * Keeps the page's values twice: the controls hold what is being edited, and the saved members
 * hold what the last save took from them. Editing alone changes neither the saved members nor the
 * main window.
 */
#pragma once
// The capture settings page: the picture format, the picture folder (chosen in the folder
// browser only) and the two burst values, stored into the main window on save.
#include <array>
#include <string>

#include "FilePlayer/Settings/SettingsPage.h"
#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/Font.h"
#include "UiKit/CustomEdit.h"

class CDlgPicture : public CSettingsPage {
public:
    // Identifiers reach OnCommand in the low word of wParam, so those of the two buttons must
    // differ from every other control's.
    static constexpr UINT kDescriptionId = 9772;
    static constexpr UINT kLabelId = 9771;
    static constexpr UINT kFormatId = 6002;
    static constexpr UINT kFolderId = 5002;
    static constexpr UINT kIntervalId = 5003;
    static constexpr UINT kCountId = 5004;
    static constexpr UINT kSaveId = 3001;
    static constexpr UINT kBrowseId = 3002;
    // Indexes into the format list, tied to the order in which OnInitDialog adds the strings.
    static constexpr int kBmp = 0;
    static constexpr int kJpeg = 1;

    explicit CDlgPicture(CWnd* parent = nullptr);

    // The accessors return references to members, valid only as long as the page object lives.
    CComboBox& Format() { return format_; }
    CCustomEdit& Folder() { return folder_; }
    CCustomEdit& Interval() { return interval_; }
    CCustomEdit& Count() { return count_; }
    CPngButton& SaveButton() { return save_; }
    CPngButton& BrowseButton() { return browse_; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void MakeEdit(CCustomEdit& edit, UINT id, const CRect& place);
    void LoadValues();
    void Browse();
    void Save();

    // Declared before format_, which uses it, so it is destroyed after that control.
    CFont font_;
    CFontStatic description_;
    CFontStatic unit_;
    std::array<CFontStatic, 6> labels_;
    CComboBox format_;
    CCustomEdit folder_;
    CCustomEdit interval_;
    CCustomEdit count_;
    CPngButton browse_;
    CPngButton save_;
    // The saved values are first filled by Save, not by LoadValues, so until then they hold only
    // these defaults.
    std::string savedFolder_;
    std::string savedFormat_ = "JPEG";
    long savedInterval_ = 0;
    long savedCount_ = 0;
};
