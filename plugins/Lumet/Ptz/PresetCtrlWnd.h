#pragma once
// PresetCtrlWnd: the presets tab of the PTZ panel. It lists the presets 1 to 255 of the panel's
// camera with their stored names and calls, sets or deletes the selected one on the device;
// the names are kept in the client database through the business manager.
#include <vector>

#include "Common/Domain/LocalRecords.h"
#include "UiKit/PngButton.h"
#include "plugins/Lumet/Ptz/PtzListWnd.h"

class PresetCtrlWnd : public CPtzListWnd {
public:
    static constexpr UINT kCallId = 2000;
    static constexpr UINT kSetId = 2001;
    static constexpr UINT kDeleteId = 2002;
    static constexpr UINT kListId = 2003;
    static constexpr int kPresetCount = 255;
    static constexpr int kCmdSet = 19;
    static constexpr int kCmdDelete = 20;
    static constexpr int kCmdCall = 21;

    PresetCtrlWnd() : CPtzListWnd(kListId, lumet::ptz::EmergencyLog::kNonZero) {}

    void LoadPresets();
    // The panel enables the three buttons and the list directly.
    void EnableControls(bool enabled);
    const std::vector<KvDOMAIN::CameraPreset>& StoredPresets() const { return presets_; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();
    void CallPreset();
    void SetPreset();
    void DeletePreset();
    KvDOMAIN::CameraPreset* FindStored(int number);

    CPngButton call_;
    CPngButton set_;
    CPngButton delete_;
    std::vector<KvDOMAIN::CameraPreset> presets_;
};
