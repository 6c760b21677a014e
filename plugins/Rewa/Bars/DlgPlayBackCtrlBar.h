#pragma once
// CDlgPlayBackCtrlBar: the strip under the grid: the four layout buttons, stop all, full screen
// and the volume button with its popup. It follows the state the grid relays from its windows.
#include <array>
#include <memory>

#include "Platform/Ui/Dialog.h"
#include "UiKit/PngButton.h"

class CDlgVolumeCtrl;

class CDlgPlayBackCtrlBar : public CDialog {
public:
    static constexpr UINT kTemplateId = 1004;
    enum Button : UINT {
        kFullScreen = 2000, kLayout1 = 2001, kLayout2, kLayout3, kLayout4, kStopAll = 2005,
        kVolumeOn = 2006, kVolumeOff = 2007
    };
    // Events of the grid's windows.
    enum Event { kRecordOn = 1, kRecordOff, kPlayOn, kPlayOff, kSoundOn, kSoundOff };

    CDlgPlayBackCtrlBar();
    ~CDlgPlayBackCtrlBar() override;

    BOOL Create(CWnd* parent);
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    void SetState(bool playing, bool recording, bool soundOn);
    void OnPlayEvent(int event);

    bool IsPlaying() const { return playing_; }
    bool IsRecording() const { return recording_; }
    bool IsSoundOn() const { return sound_on_; }
    CPngButton* GetButton(UINT id);
    CDlgVolumeCtrl* Volume() const { return volume_.get(); }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;

private:
    struct Entry {
        UINT id;
        CPngButton button;
    };
    void Refresh();
    void Layout();
    void ToggleVolume();

    HMODULE skin_ = 0;
    std::array<Entry, 8> buttons_;
    std::unique_ptr<CDlgVolumeCtrl> volume_;
    bool playing_ = false;
    bool recording_ = false;
    bool sound_on_ = false;
};
