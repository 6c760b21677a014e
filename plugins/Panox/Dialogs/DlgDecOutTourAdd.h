/*
 * Carries values into and out of one run of the dialog through plain members. The title and the
 * starting name must be set before the dialog is run, because OnInitDialog copies them into the
 * controls once. The results are to be read after it ends with IDOK, when OnOk has checked and
 * stored them.
 */
#pragma once
// CDlgDecOutTourAdd: the modal dialog for a new decoder screen: its name, its split mode and
// the two tour intervals. OK needs a name that is not blank and both intervals in 15..3600;
// the name comes back as typed.
#include <string>

#include "Platform/Ui/ComboBox.h"
#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgDecOutTourAdd : public CDlgBaseMode {
public:
    static constexpr UINT kNameLabelId = 3001;
    static constexpr UINT kNameId = 3002;
    static constexpr UINT kOkId = 3003;
    static constexpr UINT kCancelId = 3004;
    static constexpr UINT kModeLabelId = 3005;
    static constexpr UINT kModeId = 3006;
    // The two interval labels are created with id 0, so no constants stand for them.
    static constexpr UINT kScreenIntervalId = 3008;
    static constexpr UINT kCameraIntervalId = 3010;
    static constexpr UINT kMaxName = 32;

    explicit CDlgDecOutTourAdd(CWnd* parent);

    void SetTitleText(const std::string& title) { m_title = title; }
    void SetScreenName(const std::string& name) { m_screenName = name; }
    std::string GetScreenName() const { return m_screenName; }
    int CellCount() const { return m_cellCount; }
    // Both intervals start at 15, the same number the boxes are filled with, but a refused entry
    // sets its member to 0.
    int ScreenInterval() const { return m_screenInterval; }
    int CameraInterval() const { return m_cameraInterval; }

    CCustomEdit& NameBox() { return m_nameBox; }
    CComboBox& ModeList() { return m_modeList; }
    CCustomEdit& ScreenIntervalBox() { return m_screenBox; }
    CCustomEdit& CameraIntervalBox() { return m_cameraBox; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();
    void OnOk();
    void Refuse(const char* text);

    CFontStatic m_nameLabel;
    CCustomEdit m_nameBox;
    CFontStatic m_modeLabel;
    CComboBox m_modeList;
    CFontStatic m_screenLabel;
    CCustomEdit m_screenBox;
    CFontStatic m_cameraLabel;
    CCustomEdit m_cameraBox;
    CPngButton m_ok;
    CPngButton m_cancel;
    std::string m_title;
    // Both the text the name box starts with and, after OK, the typed result.
    std::string m_screenName = "屏";
    int m_cellCount = 1;
    int m_screenInterval = 15;
    int m_cameraInterval = 15;
};
