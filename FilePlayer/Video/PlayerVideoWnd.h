#pragma once
// One of the video area's 16 playback windows: plays at most one file through the player
// library, shows it on its video surface under an 18-pixel title strip with the speed, and
// decides by its play mode what follows when the file ends.
#include <memory>
#include <set>
#include <string>

#include "FilePlayer/Dialogs/DlgPic.h"
#include "FilePlayer/Video/PlaybackChildWnd.h"
#include "FilePlayer/Video/PlaybackWndTitle.h"
#include "UiKit/VideoWnd.h"

class CDlgVideo;

// PlayMode
constexpr int kPlaySingle = 1;
constexpr int kPlaySingleLoop = 2;
constexpr int kPlaySequence = 3;
constexpr int kPlayListLoop = 4;

// PlayStatus
constexpr int kStatusReady = 0;
constexpr int kStatusPlaying = 1;
constexpr int kStatusPaused = 2;
constexpr int kStatusFailed = -1;

class CPlayerVideoWnd : public CVideoWnd {
public:
    static constexpr UINT kPlayCommand = 2001;
    static constexpr UINT kPauseCommand = 2002;
    static constexpr UINT kStopCommand = 2003;
    static constexpr UINT kSlowCommand = 2004;
    static constexpr UINT kFastCommand = 2005;
    static constexpr UINT kCaptureCommand = 2007;
    static constexpr UINT kSoundCommand = 2010;
    // The capture path's room, the terminating zero included.
    static constexpr size_t kCapturePathRoom = 256;

    CPlayerVideoWnd() { bk_colour_ = RGB(77, 82, 86); }
    ~CPlayerVideoWnd() override;

    // Made by the video area as its child with control id 20000 + index.
    bool CreateInArea(CDlgVideo* area, int index);
    void CreateChildren();

    void Play();
    void Pause();
    void Stop();
    void SlowDown();
    void SpeedUp();
    // The picture's path when the library wrote it (the capture note then shows it), else
    // empty.
    std::string Capture(const std::string& format, const std::string& folder);
    bool OpenAndPlay(const std::string& path);
    void SelectByClick(CPoint screenPoint);
    void ShowContextMenu(CPoint screenPoint);
    // Mouse input of the window itself or of its two children, the point in screen coordinates.
    void HandleMouse(UINT message, UINT flags, CPoint screenPoint);

    CPlaybackChildWnd& Surface() { return surface_; }
    CPlaybackWndTitle& Title() { return title_; }
    CDlgPic* Note() const { return note_.get(); }
    bool IsCurrent() const;

    // The path of a capture at that moment (local time), as Capture names it; empty when it
    // would not fit the capture path's room.
    static std::string CapturePath(const std::string& filePath, const std::string& format,
                                   const std::string& folder, time_t when);

    int number = 0;
    int playing = 0;
    int paused = 0;
    int soundOn = 0;
    int ended = 0;
    std::string filePath;
    int port = 0;
    int playMode = kPlaySingle;
    int listIndex = -1;
    int duration = 0;
    // Seconds of the monotonic clock, and seconds played counted at the real speed.
    double elapsedAtClick = 0;
    double startTime = 0;
    double clickTime = 0;
    double pauseTime = 0;
    int status = kStatusReady;
    double playedSeconds = 0;
    float seekBase = 0;
    float speed = 1;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    static void FileEndCallback(int port, void* user);
    void OnFileEnd(int endedPort);
    void PlayNextOf(bool wrap);
    void ResetCounters();
    void ShowPlaying();
    void TellControlBar(int playingFlag, int pausedFlag, int stoppedFlag, int statusValue);
    void ShowFailed();
    void ClearSurface();
    void ReleasePort();
    // Stops and closes the port's player, if the window holds one, and gives the port back.
    void ClosePlayer();
    int DrawPort();
    void SendToArea(UINT message, CPoint screenPoint);

    CPlaybackChildWnd surface_;
    CPlaybackWndTitle title_;
    std::unique_ptr<CDlgPic> note_;
    HWND area_ = 0;
};
