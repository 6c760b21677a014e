#pragma once
// The 75-pixel control bar under the video area: the seek bar across its top, the transport
// buttons, the play-mode and view menus and the list toggle, all acting on the selected
// playback window; and the mirror of that window's state that its buttons and the tool bar's
// status follow.
#include <array>
#include <memory>
#include <string>

#include "FilePlayer/Video/DlgVideoProgress.h"
#include "Platform/Ui/DialogEx.h"
#include "UiKit/PngButton.h"

class CDlgVideoControl : public CDialogEx {
public:
    static constexpr UINT kFrameForwardId = 3001;
    static constexpr UINT kFastId = 3002;
    static constexpr UINT kPlayId = 3003;
    static constexpr UINT kStopId = 3004;
    static constexpr UINT kFrameBackId = 3005;
    static constexpr UINT kSlowId = 3006;
    static constexpr UINT kModeId = 3007;
    static constexpr UINT kViewId = 3008;
    static constexpr UINT kPauseId = 3009;
    static constexpr UINT kHideListId = 3010;
    static constexpr UINT kShowListId = 3011;
    // Menu commands: views 1 to 4 are 2001 to 2004, play modes 1 to 4 are 2005 to 2008.
    static constexpr UINT kViewCommand = 2000;
    static constexpr UINT kModeCommand = 2004;
    static constexpr int kButtonCount = 11;

    explicit CDlgVideoControl(CWnd* parent = nullptr);
    ~CDlgVideoControl() override;

    // After the selected window wrote playing, paused, stopped and status.
    void UpdatePlayButtons();
    // The window with that number becomes what the bar shows.
    void ShowWindowState(int windowNumber);
    // The part after the last '/' becomes fileName.
    void SetFileName(const std::string& path);
    CDlgVideoProgress* Progress() const { return progress_.get(); }
    // The button with that id (3001 to 3011).
    CPngButton& Button(UINT id);

    int playing = 0;
    int paused = 0;
    int stopped = 0;
    int duration = 0;
    int listHidden = 0;
    float speed = 1;
    double playedSeconds = 0;
    double elapsedAtClick = 0;
    float seekBase = 0;
    int backR = 0;
    int backG = 0;
    int backB = 0;
    int playMode = 1;
    int viewLayout = 1;
    int status = 0;
    std::string fileName;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void CreateButtons();
    void LayoutControls();
    void ShowStatus();
    void Show(UINT id, bool shown);
    void EnableTransport(bool enabled);
    void Play();
    void ShowMenu(UINT first, const char* const* texts, int ticked);
    void SetListHidden(int hidden);
    void ResetSeekBar();

    std::array<CPngButton, kButtonCount> buttons_;
    std::unique_ptr<CDlgVideoProgress> progress_;
};
