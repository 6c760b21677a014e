#pragma once
// The 75-pixel control bar under the video area: the seek bar across its top, and the mirror
// of the selected playback window's state that its buttons and the tool bar's status follow.
#include <memory>
#include <string>

#include "FilePlayer/Video/DlgVideoProgress.h"
#include "Platform/Ui/DialogEx.h"

class CDlgVideoControl : public CDialogEx {
public:
    explicit CDlgVideoControl(CWnd* parent = nullptr);
    ~CDlgVideoControl() override;

    // After the selected window wrote playing, paused, stopped and status.
    void UpdatePlayButtons();
    // The window with that number becomes what the bar shows.
    void ShowWindowState(int windowNumber);
    // The part after the last '/' becomes fileName.
    void SetFileName(const std::string& path);
    CDlgVideoProgress* Progress() const { return progress_.get(); }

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

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void LayoutControls();
    void ShowStatus();

    std::unique_ptr<CDlgVideoProgress> progress_;
};
