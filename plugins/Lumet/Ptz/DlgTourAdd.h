#pragma once
// CDlgTourAdd ("添加巡航点"): chooses the preset that a tour point visits, among the camera's
// presets 1 to 255 with their stored names; opens beside the PTZ panel.
#include <string>

#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/ScrollCodes.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class IBusiness;

class CDlgTourAdd : public CDlgBaseMode {
public:
    static constexpr UINT kLabelId = 2000;
    static constexpr UINT kPresetBoxId = 1063;

    explicit CDlgTourAdd(CWnd* parent);

    void SetOwnerWnd(CWnd* owner) { owner_ = owner; }
    void SetTitleText(const std::string& title) { title_ = title; }
    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetCameraId(const char* cameraId);
    // After DoModal: the chosen preset (0 when cancelled) and its name.
    int GetPresetNumber() const { return preset_; }
    const std::string& GetPresetName() const { return name_; }
    CComboBox& PresetBox() { return box_; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void FillPresets();

    CWnd* owner_ = nullptr;           // not owned
    IBusiness* business_ = nullptr;  // not owned
    std::string title_;
    char camera_id_[21] = {};
    int preset_ = 0;
    std::string name_;
    CFontStatic label_;
    CComboBox box_;
    CPngButton ok_;
    CPngButton cancel_;
};
