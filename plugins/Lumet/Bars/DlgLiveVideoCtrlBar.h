#pragma once
// CDlgLiveVideoCtrlBar: the strip of image buttons under the live view grid: full screen, the
// layout picker, play or stop all, snapshot, local recording, cycling, the volume pop-up and
// talkback, with the resource gauges at its right end. It acts on the grid and its selected
// pane only; the grid keeps the buttons in step through the five flags and camera events.
#include <array>
#include <memory>

#include "Platform/Ui/Dialog.h"
#include "UiKit/PngButton.h"
#include "plugins/Lumet/Bars/CtrlBarLayout.h"
#include "plugins/Lumet/Bars/ICycleControl.h"

class CDlgDeviceGroup;
class CDlgInfoShow;
class CDlgVideoView;
class CDlgViewSwitch;
class CDlgVolumeCtrl;
class CLiveVideoWnd;

class CDlgLiveVideoCtrlBar : public CDialog {
public:
    static constexpr UINT kTemplateId = 1003;
    static constexpr UINT kSeparatorImage = 668;
    static constexpr UINT kBackgroundImage = 657;
    static constexpr int kEventNone = -1;

    CDlgLiveVideoCtrlBar();
    ~CDlgLiveVideoCtrlBar() override;

    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    void SetVideoView(CDlgVideoView* grid) { m_pGrid = grid; }
    void SetDevicePanel(CDlgDeviceGroup* panel) { m_pDevicePanel = panel; }
    void SetCycleControl(lumet::ICycleControl* cycle) { m_pCycle = cycle; }
    // Before Create: the cycle settings pop-up is made with the other pop-ups.
    void SetCycleSettingsFactory(lumet::CycleSettingsFactory factory) {
        m_cycleSettingsFactory = std::move(factory);
    }
    BOOL Create(CWnd* parent);

    void SetState(int event);
    void UpdateButtons(int event);
    void UpdateFullScreenButtons();
    // The grid's push on a new selection or in full screen.
    void SetFlags(bool anyOpen, bool playing, bool recording, bool soundOn, bool cycling);

    bool AnyOpen() const { return m_bAnyOpen; }
    bool Playing() const { return m_bPlaying; }
    bool Recording() const { return m_bRecording; }
    bool SoundOn() const { return m_bSoundOn; }
    bool Cycling() const { return m_bCycling; }
    CPngButton* Button(UINT id);
    CDlgViewSwitch* ViewSwitch() const { return m_pViewSwitch.get(); }
    CDlgVolumeCtrl* VolumeCtrl() const { return m_pVolumeCtrl.get(); }
    CDlgInfoShow* InfoShow() const { return m_pInfoShow.get(); }
    lumet::ICycleSettings* CycleSettings() const { return m_pCycleSettings.get(); }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;

private:
    void CreateButtons();
    void CreatePopups();
    void ReadFlagsFromGrid();
    void LayoutControls();
    bool GridHasWindow() const;
    CLiveVideoWnd* SelectedPane() const;
    bool IsCycleRunning();
    void ShowOne(UINT shown, UINT hidden);
    // The bar's pixels under a button, drawn again.
    void RepaintUnder(UINT id);
    void UpdateTalkButtons(int event);
    // A pop-up's top-left corner above a button: the button's left + dx, its top - above.
    void PlaceAbove(CWnd& popup, UINT button, int dx, int above);

    void OnFullScreen();
    void OnLeaveFullScreen();
    void OnViewSwitch();
    void OnPlayAll();
    void OnSnapshot();
    void OnRecord();
    void OnCyclePage(bool forward);
    void OnStartCycle();
    void OnStopCycle();
    void OnCycleSettings();
    void OnVolume();
    void OnSoundButton();
    void OnStartTalk();
    void OnStopTalk();

    std::unique_ptr<CDlgInfoShow> m_pInfoShow;
    std::unique_ptr<CDlgViewSwitch> m_pViewSwitch;
    std::unique_ptr<CDlgVolumeCtrl> m_pVolumeCtrl;
    std::unique_ptr<lumet::ICycleSettings> m_pCycleSettings;
    lumet::CycleSettingsFactory m_cycleSettingsFactory;
    CDlgVideoView* m_pGrid = nullptr;  // not owned
    CDlgDeviceGroup* m_pDevicePanel = nullptr;  // not owned
    lumet::ICycleControl* m_pCycle = nullptr;  // not owned
    HMODULE m_hSkin = 0;
    bool m_bAnyOpen = false;
    bool m_bPlaying = false;
    bool m_bRecording = false;
    bool m_bSoundOn = false;
    bool m_bCycling = false;
    std::array<CPngButton, 17> m_buttons;
};
