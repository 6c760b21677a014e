#pragma once
// CDlgPtzCtrl: the small floating PTZ panel with which the operator steers the camera of the
// grid's selected pane: held direction, zoom, iris and focus buttons at the slider's speed,
// light, and the preset, tour, track and scan tabs below. Every command passes the right and
// emergency check, goes to the platform through the business manager and is logged.
//
// The grid owns one panel for the life of its window:
//   panel.SetBusiness(business); panel.SetSkinModule(skin); panel.Create(grid);
//   panel.SetCameraId(id); panel.SetShown(true);   // "云台控制" on a pane
//   panel.SetCamera(id, playing);                   // the selected pane changed while shown
#include <map>
#include <memory>
#include <set>
#include <string>

#include "UiKit/BmpSliderCtrl.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/PngButton.h"
#include "plugins/Lumet/Ptz/PtzShared.h"

class IBusiness;
class PresetCtrlWnd;
class TourCtrlWnd;
class TrackCtrlWnd;
class ScanCtrlWnd;

class CDlgPtzCtrl : public CDlgBaseMode {
public:
    // A held button to the panel: wParam its control id, lParam 0 pressed, 1 released.
    static constexpr UINT kHeldButtonMessage = WM_USER + 1050;
    static constexpr UINT kPresetsId = 3005, kToursId = 3006, kTracksId = 3007, kScansId = 3008;

    explicit CDlgPtzCtrl(CWnd* parent);
    ~CDlgPtzCtrl() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    // Hidden, from the panel's template.
    BOOL Create(CWnd* parent);

    // Exactly 20 characters, else nothing changes.
    void SetCameraId(const char* cameraId);
    // Mended: at most 20 characters, a longer text is refused.
    void SetCamera(const char* cameraId, bool enabled);
    void EnableControls(bool enabled);
    // Shows or hides the panel; a movement still held gets its stop when it hides.
    void SetShown(bool shown);
    bool IsShown() const { return shown_; }

    const char* GetCameraId() const { return camera_id_; }
    int CurrentTab() const { return current_tab_; }
    int Speed() const { return speed_; }
    bool ControlsEnabled() const { return enabled_; }
    bool IsLightOn(const std::string& cameraId) const { return light_on_.count(cameraId) != 0; }
    // The held button whose movement was started and not stopped yet, 0 for none.
    UINT HeldButton() const { return held_id_; }
    CWnd* Control(UINT id) const;
    CBmpSliderCtrl* Slider() const;
    PresetCtrlWnd* Presets() const { return presets_.get(); }
    TourCtrlWnd* Tours() const { return tours_.get(); }
    TrackCtrlWnd* Tracks() const { return tracks_.get(); }
    ScanCtrlWnd* Scans() const { return scans_.get(); }
    CDlgOperateTip* Tip() const { return tip_.get(); }

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnDestroy() override;

private:
    void CreateControls();
    void CreateSubWindows();
    void Layout();
    void OnHeldButton(UINT id, bool released);
    void StopHeldMovement();
    void OnLight(bool on);
    void Unsupported(UINT id);
    void StepSpeed(int delta);
    void SwitchTab(int index);
    void RefreshCurrentTab();
    void ChangeCamera(const char* cameraId);
    bool CheckRight();
    // The operator-log record of a command (text with the camera), and on failure the debug
    // text with the camera and the result.
    void Log(const char* cameraId, const char* text, long result, const char* failure);
    CWnd* SubWindow(int tab) const;

    IBusiness* business_ = nullptr;  // not owned
    std::map<UINT, std::unique_ptr<CWnd>> controls_;
    std::unique_ptr<PresetCtrlWnd> presets_;
    std::unique_ptr<TourCtrlWnd> tours_;
    std::unique_ptr<TrackCtrlWnd> tracks_;
    std::unique_ptr<ScanCtrlWnd> scans_;
    std::unique_ptr<CDlgOperateTip> tip_;
    char camera_id_[lumet::ptz::kCameraIdChars + 1] = {};
    bool shown_ = false;
    int current_tab_ = 0;
    int speed_ = 150;
    bool enabled_ = true;
    // Mended: the light's state per camera, not one flag for whichever camera is shown.
    std::set<std::string> light_on_;
    // The movement started by a press: its button and camera, stopped on release whatever
    // the right says by then.
    UINT held_id_ = 0;
    std::string held_camera_;
};
