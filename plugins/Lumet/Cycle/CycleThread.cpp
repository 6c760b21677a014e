/*
 * Runs camera cycling on a worker thread that wakes once a second and hands each switch to the GUI
 * thread. Adding or setting a cycle fixes the mode and makes sure a worker serves it. Run then
 * takes a beat and calls PaneTick or GridTick, which copy a due entry under its lock, close and
 * open through OnGui with no list lock held, and write the new position back if the entry is still
 * the same. m_bStopped cuts both kinds of wait short, so the GUI thread can join the worker even
 * while the worker waits for it.
 */
#include "plugins/Lumet/Cycle/CycleThread.h"

#include <chrono>
#include <cstring>
#include <memory>

#include "Platform/Win/DebugOutput.h"

namespace cycle_thread {

constexpr auto kBeat = std::chrono::milliseconds(1000);

// Leaves a zero-terminated text whatever comes in: null becomes empty and a longer id is cut to
// kCycleIdSize - 1 bytes. The rest is zeroed, so whole buffers can be copied with memcpy.
void CopyCycleId(char (&to)[kCycleIdSize], const char* from) {
    std::memset(to, 0, kCycleIdSize);
    if (from != nullptr) std::strncpy(to, from, kCycleIdSize - 1);
}

}  // namespace cycle_thread

using cycle_thread::CopyCycleId;

// One piece of work handed to the GUI thread; the worker may give up on it when stopped.
struct CycleThread::GuiCall {
    bool done = false;       // guarded by m_wakeLock
    bool cancelled = false;  // guarded by m_wakeLock
    bool result = false;     // guarded by m_wakeLock
};

CycleThread::CycleThread() {
    m_paneLock.Init();
    m_gridLock.Init();
    SetName("CycleThread");
}

CycleThread::~CycleThread() { Stop(); }

void CycleThread::AddPaneCycle(const char* group, int paneNumber, int intervalSeconds) {
    {
        KvMutexGuard guard(m_paneLock);
        PaneCycle entry;
        entry.id = m_nextId++;
        entry.pane = paneNumber;
        CopyCycleId(entry.group, group);
        entry.interval = intervalSeconds;
        // Starting full makes the first beat switch at once instead of after a whole interval.
        entry.counter = intervalSeconds;
        m_panes.push_back(std::move(entry));
    }
    // The mode set last decides which kind Run serves; pane entries stay in the list unserved
    // while the grid cycles.
    m_mode = kModePane;
    EnsureWorker();
}

void CycleThread::SetGridCycle(const char* group, int intervalSeconds) {
    {
        KvMutexGuard guard(m_gridLock);
        // The id is carried over the reset, so a switch still under way for the old cycle no
        // longer matches in GridTick.
        const uint64_t id = m_grid.id + 1;
        m_grid = GridCycle{};
        m_grid.id = id;
        CopyCycleId(m_grid.group, group);
        m_grid.interval = intervalSeconds;
        m_grid.counter = intervalSeconds;
    }
    m_mode = kModeGrid;
    EnsureWorker();
}

void CycleThread::Resume() { EnsureWorker(); }

void CycleThread::EnsureWorker() {
    {
        KvMutexGuard guard(m_paneLock);
        // A worker that has not yet ended on a stop goes on serving instead.
        m_bStopped = false;
        if (m_bServing) return;
        m_bServing = true;
    }
    // The one before may still be on its way out.
    Join();
    Start();
}

void CycleThread::RemovePaneCycle(int paneNumber) {
    KvMutexGuard guard(m_paneLock);
    for (PaneCycle& entry : m_panes) {
        if (entry.pane == paneNumber) {
            entry.removed = true;
            return;
        }
    }
}

void CycleThread::StopAll() {
    {
        std::lock_guard<std::mutex> wake(m_wakeLock);
        // Set under m_wakeLock so that a worker between testing the mark and falling asleep cannot
        // miss the notification.
        m_bStopped = true;
    }
    m_wake.notify_all();
    // Marked entries stay in the list until PaneTick sweeps them, even into a later start. The
    // grid cycle is left as it is, so Resume can go on from its position.
    KvMutexGuard guard(m_paneLock);
    for (PaneCycle& entry : m_panes) entry.removed = true;
}

void CycleThread::Stop() {
    {
        std::lock_guard<std::mutex> wake(m_wakeLock);
        m_bStopped = true;
    }
    // The worker may be waiting in OnGui for this very thread; waking it first lets it give up, or
    // the join would never end.
    m_wake.notify_all();
    MyThread::Stop();
}

bool CycleThread::IsPaneCycling(int paneNumber) {
    KvMutexGuard guard(m_paneLock);
    for (const PaneCycle& entry : m_panes)
        if (entry.pane == paneNumber && !entry.removed) return true;
    return false;
}

bool CycleThread::IsGroupCycling(const char* group) {
    if (group == nullptr) return false;
    KvMutexGuard guard(m_paneLock);
    for (const PaneCycle& entry : m_panes)
        if (!entry.removed && std::strcmp(entry.group, group) == 0) return true;
    return false;
}

bool CycleThread::IsServing() {
    KvMutexGuard guard(m_paneLock);
    return m_bServing;
}

std::vector<std::string> CycleThread::GridPosition() {
    KvMutexGuard guard(m_gridLock);
    return {m_grid.group, m_grid.firstParent, m_grid.firstCamera, m_grid.lastParent,
            m_grid.lastCamera};
}

void CycleThread::AddPaneRequest(int paneNumber, int request) {
    KvMutexGuard guard(m_paneLock);
    for (PaneCycle& entry : m_panes) {
        if (entry.pane == paneNumber && !entry.removed) {
            entry.requests.push_back(request);
            return;
        }
    }
}

void CycleThread::AddGridRequest(int request) {
    KvMutexGuard guard(m_gridLock);
    m_grid.requests.push_back(request);
}

void CycleThread::GiveBeat() {
    {
        std::lock_guard<std::mutex> wake(m_wakeLock);
        ++m_beatsGiven;
    }
    m_wake.notify_all();
}

int CycleThread::BeatsDone() {
    std::lock_guard<std::mutex> wake(m_wakeLock);
    return m_beatsDone;
}

bool CycleThread::WaitBeat() {
    std::unique_lock<std::mutex> lock(m_wakeLock);
    const auto stopped = [this] { return m_bStopped.load(); };
    if (m_bManualBeats) {
        // Beats are counted, not just signalled, so one given while the worker is busy is taken on
        // the next wait.
        m_wake.wait(lock, [&] { return stopped() || m_beatsTaken < m_beatsGiven; });
        if (stopped()) return false;
        ++m_beatsTaken;
        return true;
    }
    // The timed wait returns the predicate's value: running out unstopped gives false, hence a
    // beat.
    return !m_wake.wait_for(lock, cycle_thread::kBeat, stopped);
}

int CycleThread::Run() {
    LeaveStartLock();
    for (;;) {
        const bool beat = WaitBeat();
        int mode = kModeNone;
        {
            KvMutexGuard guard(m_paneLock);
            // Pane mode also ends on an empty list; a grid cycle runs until stopped.
            if (m_bStopped || (m_mode == kModePane && m_panes.empty())) {
                m_bServing = false;
                break;
            }
            mode = m_mode;
        }
        // Woken by a stop that a new start took back: a whole beat still comes first.
        if (!beat) continue;
        if (mode == kModePane) PaneTick();
        if (mode == kModeGrid) GridTick();
        std::lock_guard<std::mutex> wake(m_wakeLock);
        ++m_beatsDone;
    }
    {
        std::lock_guard<std::mutex> wake(m_wakeLock);
        // The beat the worker ended on skipped the count in the loop: with 3 taken and 2 done,
        // this makes it 3.
        m_beatsDone = m_beatsTaken;
    }
    OutputDebugStringA(
        "\n==============================CycleThread quit=====================================\n");
    return 0;
}

// Goes through the panes one by one, dropping m_paneLock for each switch because GUI-thread
// callers take it too. Holding it while waiting for the GUI thread could leave both threads stuck.
void CycleThread::PaneTick() {
    if (m_pProc == nullptr) return;
    size_t index = 0;
    for (;;) {
        // Shared with the GUI work, which may outlive a wait the worker gave up.
        auto step = std::make_shared<PaneCycle>();
        int request = kRequestNext;
        {
            KvMutexGuard guard(m_paneLock);
            while (index < m_panes.size() && m_panes[index].removed)
                m_panes.erase(m_panes.begin() + static_cast<long>(index));
            if (index >= m_panes.size()) return;
            PaneCycle& entry = m_panes[index];
            if (!entry.requests.empty()) {
                request = entry.requests.front();
                entry.requests.pop_front();
                // A request counts as a full interval, so the switch comes now; one is taken per
                // tick and the rest wait.
                entry.counter = entry.interval;
            }
            // From 0 with an interval of 3, three ticks count up to 3 and the fourth passes on to
            // the switch.
            if (entry.counter < entry.interval) {
                ++entry.counter;
                ++index;
                continue;
            }
            // Copied because a pane added during the switch may move the vector's storage and
            // leave the reference dangling.
            step->id = entry.id;
            step->pane = entry.pane;
            std::memcpy(step->group, entry.group, kCycleIdSize);
            std::memcpy(step->parent, entry.parent, kCycleIdSize);
            std::memcpy(step->camera, entry.camera, kCycleIdSize);
        }
        // Closing and opening are two turns of the GUI thread, so that it breathes between.
        if (!OnGui([this, step] {
                m_pProc->CloseForCycle(step->pane);
                return true;
            }) ||
            m_bStopped)
            return;
        // The optional tells a stop from an open that failed: empty ends the tick, false is
        // handled below.
        const std::optional<bool> opened = OnGui([this, step, request] {
            return request == kRequestPrevious
                       ? m_pProc->CyclePrevInPane(step->group, step->parent, step->camera,
                                                  step->pane, &m_bStopped)
                       : m_pProc->CycleNextInPane(step->group, step->parent, step->camera,
                                                  step->pane, &m_bStopped);
        });
        if (!opened || m_bStopped) return;
        KvMutexGuard guard(m_paneLock);
        // Only the entry that is still there takes the result; the list only grows meanwhile.
        index = m_panes.size();
        for (size_t i = 0; i < m_panes.size(); ++i) {
            PaneCycle& entry = m_panes[i];
            if (entry.id != step->id) continue;
            if (*opened) {
                std::memcpy(entry.parent, step->parent, kCycleIdSize);
                std::memcpy(entry.camera, step->camera, kCycleIdSize);
                entry.counter = 0;
            } else {
                // A failed open leaves the old position and a full counter, so the pane is tried
                // again on the next beat.
                entry.counter = entry.interval;
            }
            // Carrying on behind this entry switches each pane at most once a tick.
            index = i + 1;
            break;
        }
    }
}

void CycleThread::GridTick() {
    if (m_pProc == nullptr) return;
    std::shared_ptr<GridCycle> step;
    int request = kRequestNext;
    {
        KvMutexGuard guard(m_gridLock);
        if (!m_grid.requests.empty()) {
            request = m_grid.requests.front();
            m_grid.requests.pop_front();
            m_grid.counter = m_grid.interval;
        }
        if (m_grid.counter < m_grid.interval) {
            ++m_grid.counter;
            return;
        }
        step = std::make_shared<GridCycle>(m_grid);
    }
    if (!OnGui([this] {
            m_pProc->CloseAllForCycle(&m_bStopped);
            return true;
        }) ||
        m_bStopped)
        return;
    const std::optional<bool> opened = OnGui([this, step, request] {
        return request == kRequestPrevious
                   ? m_pProc->CyclePrevPage(step->group, step->firstParent, step->firstCamera,
                                            step->lastParent, step->lastCamera, &m_bStopped)
                   : m_pProc->CycleNextPage(step->group, step->firstParent, step->firstCamera,
                                            step->lastParent, step->lastCamera, &m_bStopped);
    });
    if (!opened || m_bStopped) return;
    KvMutexGuard guard(m_gridLock);
    // A grid cycle set anew meanwhile keeps its own start.
    if (m_grid.id != step->id) return;
    if (*opened) {
        std::memcpy(m_grid.firstParent, step->firstParent, kCycleIdSize);
        std::memcpy(m_grid.firstCamera, step->firstCamera, kCycleIdSize);
        std::memcpy(m_grid.lastParent, step->lastParent, kCycleIdSize);
        std::memcpy(m_grid.lastCamera, step->lastCamera, kCycleIdSize);
        m_grid.counter = 0;
    } else {
        m_grid.counter = m_grid.interval;
    }
}

// Posts the work and sleeps until it is done or a stop comes. After a stop, work that has not
// begun is skipped through the cancelled flag, but work already running goes on to its end, so
// whatever it uses must outlive this call.
std::optional<bool> CycleThread::OnGui(std::function<bool()> work) {
    auto call = std::make_shared<GuiCall>();
    m_gui.Post([this, call, work = std::move(work)] {
        {
            std::lock_guard<std::mutex> wake(m_wakeLock);
            if (call->cancelled) return;
        }
        const bool result = work();
        {
            std::lock_guard<std::mutex> wake(m_wakeLock);
            call->done = true;
            call->result = result;
        }
        m_wake.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_wakeLock);
    m_wake.wait(lock, [&] { return call->done || m_bStopped.load(); });
    // Tested before giving up, so a result that arrived together with a stop is still returned.
    if (call->done) return call->result;
    call->cancelled = true;
    return std::nullopt;
}
