#pragma once
// The playback statuses of the business layer on their way to the grid. The business layer
// calls on its own thread; the status is queued on the one-thread task, whose worker hands it
// to the GUI thread as a message to the grid's window. The grid is named by a registry id,
// never by its address: the business layer keeps the callback's user value after the grid
// went, and an id that finds nothing drops the status.
#include <cstdint>
#include <memory>

#include "Platform/Ui/WinDef.h"
#include "Platform/Ui/WinMessages.h"

namespace PLAYBACKSTATUS {

// One status. The sequence number orders it against the start of a playback: the business
// layer reuses released handles, so a status queued before a playback started is not its own.
struct st_Callback_Result {
    long playHandle = 0;
    int status = 0;
    uint32_t sequence = 0;
    intptr_t view = 0;
};

// To the grid's window: wParam the play handle, lParam the status in the low 32 bits and the
// sequence number in the high ones.
constexpr UINT WM_PLAYBACK_STATUS = WM_USER + 1020;

class PlaybackStatusTask {
public:
    static PlaybackStatusTask* GetInstance();
    ~PlaybackStatusTask();
    PlaybackStatusTask(const PlaybackStatusTask&) = delete;
    PlaybackStatusTask& operator=(const PlaybackStatusTask&) = delete;

    // The grid's window, known by the returned id from now on; 0 forgets it.
    intptr_t SetView(HWND grid);
    void ForgetView(intptr_t id);
    // Opens the queue and starts the worker unless it runs; a stopped task starts again.
    bool Start();
    // Wakes the worker, waits for it to end, frees what is still queued.
    void Stop();
    bool IsStopped() const;
    // Any thread; waits while the queue is full. False when the task is stopped.
    bool Put(long playHandle, int status, intptr_t view);

    // The newest sequence number handed out: a playback that starts now owns the statuses
    // numbered above it.
    static uint32_t CurrentSequence();

private:
    PlaybackStatusTask();
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace PLAYBACKSTATUS
