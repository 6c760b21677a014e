#pragma once
// CDlgPlaybackView: the video area of the playback page: sixteen playback windows, of which a
// square layout shows 1, 4, 9 or 16, or the selected one maximised. It keeps the selection,
// draws the frames, carries the windows' state to the control bar, takes the grid in and out
// of full screen through the main dialog, and applies the playback statuses, which reach it on
// the GUI thread.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/SkinStyles.h"
#include "plugins/Rewa/Grid/GridRects.h"
#include "plugins/Rewa/Grid/IPlaybackWndProc.h"

class CDlgPlayback;
class CPlayBackVideoWnd;
class IBusiness;

class CDlgPlaybackView : public CDialog, public IPlaybackWndProc {
public:
    CDlgPlaybackView();
    ~CDlgPlaybackView() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    void SetPage(CDlgPlayback* page) { page_ = page; }
    BOOL Create(CWnd* parent);

    void ShowWindows(bool show);
    int PageEntered();
    int PageLeft();
    void SetKeepPlaying(bool keep) { keep_playing_ = keep; }
    bool IsKeepPlaying() const { return keep_playing_; }
    void MoveFloatBars();

    void SetWindowRecordInfo(int window, const std::vector<KvDOMAIN::RecordInfo>& records);
    void SetWindowRecordMark(int window, const std::vector<KvDOMAIN::RecordMark>& marks);
    void ClearAllRecords();

    int GetLayout() const { return layout_; }
    static int WindowCountOf(int layout) { return rewa::WindowCountOf(layout); }
    void SetLayoutForCount(int count) { SetLayout(rewa::LayoutForCount(count)); }
    void SetLayout(int layout);
    void PlayWindow(int window, long start, long end);
    long AddRecordMark(int window, const std::string& name, long start, long end);
    void SelectWindow(int window);
    int GetSelected() const { return selected_; }
    void ToggleMaximize(int window);
    void StopAll();
    void SetSelectedAudio(bool on);
    void GetWindowState(int window, bool* active, bool* recording, bool* soundOn) const;
    // The window with that number while it has a window; null otherwise.
    CPlayBackVideoWnd* GetWindow(int window) const;
    CRect SlotRect(int window) const;

    // IPlaybackWndProc
    bool IsFullScreen() override { return full_screen_; }
    void SetFullScreen(bool on) override;
    void OnPlaybackStateChanged(long playHandle, bool active) override;
    void OnRecordStateChanged(const char* camera, long playHandle, bool recording) override;
    void OnAudioStateChanged(const char* camera, long playHandle, bool on) override;
    bool HasBusiness() override { return business_ != nullptr; }
    bool CanControl() override { return business_ != nullptr; }

    // The business layer's playback-status callback; user is the grid's id of the status task.
    static long ProcPlaybackStatusCallback(long playHandle, int status, void* user);
    // On the GUI thread, for a status numbered when it was queued.
    void OnPlaybackStatus(long playHandle, int status, uint32_t sequence);

    BOOL OnInitDialog() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;

private:
    bool CreateWindowAt(int window);
    void ComputeRects();
    void MoveWindows();
    void DrawBorders(CDC& dc);
    void UpdateCtrlBar();
    void OnWindowEvent(long playHandle, int code);
    CPlayBackVideoWnd* FindByHandle(long playHandle) const;

    struct Slot {
        CRect rect;
        std::unique_ptr<CPlayBackVideoWnd> wnd;
    };
    std::array<Slot, rewa::kWindowCount> slots_;
    int selected_ = 0;
    int layout_ = 0;
    int previous_layout_ = 0;
    std::mutex create_lock_;  // guards the slots' windows while they are made
    ViewStyle frame_style_;
    IBusiness* business_ = nullptr;  // not owned
    HMODULE skin_ = 0;
    CDlgPlayback* page_ = nullptr;   // not owned
    bool full_screen_ = false;
    bool keep_playing_ = false;
    intptr_t status_id_ = 0;  // the task's id of this grid; 0 while not registered
};
