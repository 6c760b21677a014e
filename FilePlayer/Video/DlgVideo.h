#pragma once
// The video area: the 16 playback windows in a square grid of 1, 4, 9 or 16 or the current
// one alone, the current one framed in green; files dropped from the desktop; and the
// requests that reach a playback window from outside.
#include <array>
#include <memory>
#include <string>

#include "FilePlayer/Video/PlayerVideoWnd.h"
#include "FilePlayer/Video/VideoLayout.h"
#include "Platform/Ui/DialogEx.h"

struct PlaybackWindowState {
    int playing = 0;
    int paused = 0;
    int ended = 0;
    int duration = 0;
    double elapsedAtClick = 0;
    int status = 0;
    float seekBase = 0;
    float speed = 1;
    double playedSeconds = 0;
};

class CDlgVideo : public CDialogEx {
public:
    static constexpr COLORREF kBackground = RGB(12, 56, 78);
    static constexpr COLORREF kCurrentFrame = RGB(0, 255, 0);

    explicit CDlgVideo(CWnd* parent = nullptr);

    void ComputeLayout();
    void PlaceWindows();
    void PlayOrResumeInCurrent(const std::string& path);
    void PlayInCurrent(const std::string& path);
    void StopAll();
    void DeleteSelectedItems();
    int SelectWindowAtCursor();
    bool GetWindowState(int number, PlaybackWindowState& state) const;

    CPlayerVideoWnd* Window(int number) const;
    // The playback window whose video surface shows at that screen point (not its title).
    CPlayerVideoWnd* SurfaceAt(CPoint screenPoint) const;
    CPlayerVideoWnd* CurrentWindow() const { return Window(current); }
    const CRect& WindowRect(int index) const { return records_[static_cast<size_t>(index)].rect; }

    int savedLayout = 0;
    int layout = 1;
    int current = 1;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    struct Record {
        CRect rect;
        std::unique_ptr<CPlayerVideoWnd> wnd;
    };
    void CreatePlaybackWindows();
    void DrawBorders(CDC& dc);
    void Toggle(int number);
    void SyncListSelection(int number);
    void Seek(int seconds);
    void OnDropFiles(long drop);
    void PlayInWindow(CPlayerVideoWnd& w, const std::string& path);

    std::array<Record, spoolet::kWindowCount> records_;
};
