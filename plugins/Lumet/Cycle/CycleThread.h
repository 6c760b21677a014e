#pragma once
// CycleThread: the worker of camera cycling. It keeps one cycle per pane (single-window
// cycling) and one for the whole grid (multi-window cycling), counts seconds and asks the grid
// for the next or previous camera or page. It starts with the first cycle and ends when it is
// stopped or, for pane cycles, when the last one is gone. Every switch runs on the GUI thread;
// the worker waits for it only until it is told to stop.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Common/Technic/KvMutex.h"
#include "Common/Technic/MyThread.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "plugins/Lumet/Cycle/ICycleProc.h"

class CycleThread : private MyThread {
public:
    static constexpr int kModeNone = 0;
    static constexpr int kModePane = 1;
    static constexpr int kModeGrid = 2;
    static constexpr int kRequestPrevious = 0;
    static constexpr int kRequestNext = 1;

    // On the GUI thread.
    CycleThread();
    ~CycleThread() override;

    void SetCallback(ICycleProc* proc) { m_pProc = proc; }

    // GUI thread.
    void AddPaneCycle(const char* group, int paneNumber, int intervalSeconds);
    void SetGridCycle(const char* group, int intervalSeconds);
    void RemovePaneCycle(int paneNumber);
    void StopAll();
    bool IsPaneCycling(int paneNumber);
    bool IsGroupCycling(const char* group);
    void PanePrevious(int paneNumber) { AddPaneRequest(paneNumber, kRequestPrevious); }
    void PaneNext(int paneNumber) { AddPaneRequest(paneNumber, kRequestNext); }
    void GridPrevious() { AddGridRequest(kRequestPrevious); }
    void GridNext() { AddGridRequest(kRequestNext); }
    // Starts the worker again when it does not run, with the cycles as they were (the grid's
    // resume after a link loss).
    void Resume();
    // Stops the worker and waits for it; also run by the destructor.
    void Stop();

    int GetMode() const { return m_mode.load(); }
    bool IsStopped() const { return m_bStopped.load(); }
    // Whether the worker serves the cycles (it has not decided to end).
    bool IsServing();
    // The grid cycle's texts: group, first parent, first camera, last parent, last camera.
    std::vector<std::string> GridPosition();

    // Tests: beats come from GiveBeat only, not from the clock. Set before the first start.
    void UseManualBeats() { m_bManualBeats = true; }
    void GiveBeat();
    // Beats the worker has dealt with, including one it ended on.
    int BeatsDone();

private:
    struct PaneCycle {
        uint64_t id = 0;  // found again by this after a switch, never by its place
        int pane = 0;
        char group[kCycleIdSize] = {};
        char parent[kCycleIdSize] = {};
        char camera[kCycleIdSize] = {};
        std::deque<int> requests;
        int interval = 0;
        int counter = 0;
        bool removed = false;
    };
    struct GridCycle {
        uint64_t id = 0;  // a new one with each SetGridCycle
        char group[kCycleIdSize] = {};
        char firstParent[kCycleIdSize] = {};
        char firstCamera[kCycleIdSize] = {};
        char lastParent[kCycleIdSize] = {};
        char lastCamera[kCycleIdSize] = {};
        std::deque<int> requests;
        int interval = 0;
        int counter = 0;
    };
    struct GuiCall;

    int Run() override;
    // A beat of one second, or false at once when stopped.
    bool WaitBeat();
    void PaneTick();
    void GridTick();
    // The work on the GUI thread; nothing when the worker was told to stop first.
    std::optional<bool> OnGui(std::function<bool()> work);
    // Starts the worker unless it serves already; clears the stop mark either way.
    void EnsureWorker();
    void AddPaneRequest(int paneNumber, int request);
    void AddGridRequest(int request);

    ICycleProc* m_pProc = nullptr;  // not owned; set before the first start

    KvMutex m_paneLock;
    std::vector<PaneCycle> m_panes;  // guarded by m_paneLock
    uint64_t m_nextId = 1;           // guarded by m_paneLock
    // Decided under m_paneLock, where adders see it, so no cycle is left without a worker.
    bool m_bServing = false;  // guarded by m_paneLock

    KvMutex m_gridLock;
    GridCycle m_grid;  // guarded by m_gridLock

    std::atomic<int> m_mode{kModeNone};
    std::atomic<bool> m_bStopped{true};

    std::mutex m_wakeLock;
    std::condition_variable m_wake;  // stops, beats and finished GUI work
    bool m_bManualBeats = false;
    int m_beatsGiven = 0;  // guarded by m_wakeLock
    int m_beatsTaken = 0;  // guarded by m_wakeLock
    int m_beatsDone = 0;   // guarded by m_wakeLock

    // Last: queued GUI work is dropped before the rest goes.
    CGuiQueue m_gui;
};
