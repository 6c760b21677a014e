#pragma once
// CDlgVolumeCtrl: the small borderless popup above a pane's volume button: a vertical slider
// for the speakers' master volume and a pair of buttons that ask the owner to switch sound
// on or off (WM_USER + 2010 to the owner, which then calls SetSoundOn with its new state).
#include <string>

#include "Platform/Ui/Dialog.h"
#include "UiKit/BitmapSlider.h"
#include "UiKit/PngButton.h"
#include "UiKit/VolumeMixer.h"

class CDlgVolumeCtrl : public CDialog {
public:
    static constexpr UINT kTemplateId = 20019;
    static constexpr UINT kSoundButtonMessage = WM_USER + 2010;
    static constexpr UINT kSoundOnButtonId = 2000;
    static constexpr UINT kSoundOffButtonId = 2001;
    static constexpr UINT kSliderId = 2002;
    static constexpr UINT kSoundOnImage = 726;
    static constexpr UINT kSoundOffImage = 725;
    static constexpr int kButtonWidth = 24;
    static constexpr int kButtonHeight = 23;
    static constexpr int kSliderWidth = 15;
    static constexpr int kSliderHeight = 88;

    explicit CDlgVolumeCtrl(CWnd* owner);
    ~CDlgVolumeCtrl() override;

    BOOL CreatePopup(CWnd* owner);
    void ShowPopup(bool show);
    bool IsPopupShown() const { return shown_; }
    void SetSoundOn(bool on);

    CBitmapSlider& Slider() { return slider_; }
    CPngButton& SoundOnButton() { return sound_on_; }
    CPngButton& SoundOffButton() { return sound_off_; }
    COLORREF GetBkColor() const { return bk_colour_; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The popup lost the activation: it hides unless the cursor is over it.
    void OnDeactivate();
    bool event(QEvent* event) override;

private:
    void LayoutControls();
    bool OpenMixer();
    bool FindVolumeControl();
    bool GetVolume(unsigned long* value);
    bool SetVolume(unsigned long value);
    void ReadVolumeIntoSlider();
    void OnSliderMoved();

    CWnd* owner_;
    HMODULE skin_ = 0;
    bool shown_ = false;
    IVolumeMixer* mixer_ = nullptr;  // open while the window exists; null when none opened
    IVolumeMixer::VolumeControl control_;
    COLORREF bk_colour_ = RGB(0, 0, 0);
    CPngButton sound_on_;
    CPngButton sound_off_;
    CBitmapSlider slider_;
};
