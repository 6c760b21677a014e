#pragma once
// CPlayBackVideoWnd: one window of the playback grid. It keeps the records found for its slot,
// plays a span of them through the business layer into its video surface, shows the statuses,
// carries the title bar and the float bar, offers the context menu and applies the operations
// on a running playback (speed, pause, local recording, snapshot, sound, labels). It reports its
// state changes to the grid. Everything here runs on the GUI thread.
#include <QWidget>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Platform/Ui/WndT.h"

class CDlgPlaybackFloatBar;
class CPlaybackChildWnd;
class CPlaybackWndTitle;
class IBusiness;
class IPlaybackWndProc;

// Window to grid: wParam the window number, lParam a POINT* on the screen.
constexpr UINT WM_PLAYWND_DBLCLK = WM_USER + 1010;
constexpr UINT WM_PLAYWND_LBUTTONDOWN = WM_USER + 1011;
constexpr UINT WM_PLAYWND_CONTEXTMENU = WM_USER + 1012;
constexpr UINT WM_PLAYWND_LBUTTONUP = WM_USER + 1015;

class CPlayBackVideoWnd : public CWndT<QWidget> {
public:
    // Context-menu commands.
    enum Command : UINT {
        kPlay = 2000, kPause, kStop, kSlowDown, kSpeedUp, kNothing1, kCapture, kRecord, kNothing2,
        kSound, kFullScreen, kReplay
    };
    static constexpr float kTopSpeed = 16.0f;
    static constexpr float kBottomSpeed = 1.0f / 16;

    CPlayBackVideoWnd();
    ~CPlayBackVideoWnd() override;

    BOOL Create(const RECT& rect, CWnd* parent, HMODULE skin, UINT id);
    void SetWndNumber(int number) { number_ = number; }
    int GetWndNumber() const { return number_; }
    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetPlaybackWndProc(IPlaybackWndProc* proc) { proc_ = proc; }
    long GetPlayHandle() const { return play_handle_; }
    void ShowWnd(bool show);
    void PlaceChildren();

    // Records and labels of the window's slot.
    void SetRecordInfo(const std::vector<KvDOMAIN::RecordInfo>& records);
    void SetRecordMark(const std::vector<KvDOMAIN::RecordMark>& marks);
    void ClearRecords();

    // Playback.
    void StartPlayback(long start, long end);
    int Play();
    int StopPlayback();
    void ShowStatus(int status);
    // A status for this window's handle, numbered when it was queued: one queued before the
    // current playback started belongs to an earlier one and is dropped. False when dropped.
    bool OwnsStatus(uint32_t sequence) const;

    // Operations on a running playback.
    void SpeedUp();
    void SlowDown();
    void Pause();
    void Resume();
    void RecordStart();
    void RecordStop();
    void CapturePic();
    void AudioStart();
    void AudioStop();
    long AddRecordMark(const std::string& name, long start, long end);

    // State read by the grid and the bars.
    bool IsPlaying() const { return playing_; }
    bool IsActive() const { return active_; }
    void SetActive(bool active) {
        active_ = active;
        pictured_ = pictured_ || active;
    }
    bool IsRecording() const { return recording_; }
    bool IsSoundOn() const { return sound_on_; }
    bool IsPaused() const { return paused_; }
    bool IsTopSpeed() const { return top_speed_; }
    bool IsBottomSpeed() const { return bottom_speed_; }
    bool IsEnded() const { return ended_; }
    float GetSpeed() const { return speed_; }
    const HLV_DATA_TYPE::RECORD_INFO& GetRequest() const { return request_; }
    const std::list<HLV_DATA_TYPE::RECORD_INFO>& GetRecordList() const { return records_; }
    const KvDOMAIN::Camera& GetCameraInfo() const { return camera_; }
    CPlaybackChildWnd* Surface() const { return surface_.get(); }
    CPlaybackWndTitle* Title() const { return title_.get(); }
    CDlgPlaybackFloatBar* FloatBar() const { return float_bar_.get(); }

    // Mouse input of the window and of its children, the point on the screen.
    void OnPress(CPoint screen);
    void OnRelease(CPoint screen);
    void OnDoubleClick(CPoint screen);
    void OnPointerMove(CPoint screen);
    void OnPointerLeave();
    void ShowContextMenu(CPoint screen);
    void UpdateFloatBar();

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseLeave() override;

private:
    void CreateChildren();
    void TellGrid(UINT message, CPoint screen);
    // Zero when the right is granted; otherwise the surface says why.
    bool RightGranted();
    // The bookkeeping and the operation record of a start, by either form.
    void AfterStart(long handle);
    void WriteLog(const std::string& text, bool ok);
    void ShowInfoTip(const char* text);
    bool PointInClient(CPoint screen) const;
    void SpeedChange(bool faster);
    void FillCamera(const char* id);

    std::unique_ptr<CPlaybackWndTitle> title_;
    std::unique_ptr<CDlgPlaybackFloatBar> float_bar_;
    std::unique_ptr<CPlaybackChildWnd> surface_;
    bool float_bar_shown_ = false;
    bool playing_ = false;
    bool active_ = false;
    bool pictured_ = false;  // the playback started last has shown a picture
    bool recording_ = false;
    bool sound_on_ = false;
    bool paused_ = false;
    bool top_speed_ = false;
    bool bottom_speed_ = false;
    bool ended_ = false;
    bool tracking_ = false;
    std::string last_record_file_;
    COLORREF background_ = RGB(0, 0, 0);
    IBusiness* business_ = nullptr;   // not owned
    HMODULE skin_ = 0;
    IPlaybackWndProc* proc_ = nullptr;  // the grid's
    long play_handle_ = -1;
    uint32_t start_sequence_ = 0;  // the status numbers the current playback owns lie above
    HLV_DATA_TYPE::RECORD_INFO request_;
    float speed_ = 1.0f;
    std::list<HLV_DATA_TYPE::RECORD_INFO> records_;
    int number_ = 0;
    KvDOMAIN::Camera camera_;
    int search_target_ = 0;
};
