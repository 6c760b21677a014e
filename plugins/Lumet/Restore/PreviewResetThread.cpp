/*
 * Retries the reopening of saved panes in turn from a worker thread. Adding entries starts the
 * worker if it is idle; each round of Run picks an entry and counts the try under m_lock, makes
 * the attempt through the GUI thread with the lock released, then drops the entry or moves on.
 */
#include "plugins/Lumet/Restore/PreviewResetThread.h"

#include <cstring>

namespace lumet {

PreviewResetThread::PreviewResetThread(GuiCalls& gui, Reopen reopen)
    : OnDemandWorker(gui, "PreviewResetThread exit!"), m_reopen(std::move(reopen)) {}

// Stopped here, while m_entries and m_reopen, which Run uses, still exist.
PreviewResetThread::~PreviewResetThread() { StopThread(); }

bool PreviewResetThread::IsQueued(const char* cameraId) const {
    for (const PreviewResetEntry& e : m_entries)
        if (std::strncmp(e.view.CameraId, cameraId, sizeof e.view.CameraId) == 0) return true;
    return false;
}

void PreviewResetThread::AddEntries(std::vector<KvDOMAIN::ViewStatus> entries) {
    {
        KvMutexGuard guard(m_lock);
        for (KvDOMAIN::ViewStatus& v : entries) {
            // IsQueued and the string made in Run need a terminated id.
            v.CameraId[sizeof v.CameraId - 1] = '\0';
            if (!IsQueued(v.CameraId)) m_entries.push_back(PreviewResetEntry{v, 0});
        }
    }
    StartIfIdle();
}

void PreviewResetThread::AddEntry(KvDOMAIN::ViewStatus entry) {
    AddEntries(std::vector<KvDOMAIN::ViewStatus>{entry});
}

bool PreviewResetThread::RemoveCamera(const std::string& cameraId) {
    KvMutexGuard guard(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (cameraId == it->view.CameraId) {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<PreviewResetEntry> PreviewResetThread::Entries() {
    KvMutexGuard guard(m_lock);
    return m_entries;
}

int PreviewResetThread::Run() {
    LeaveStartLock();
    size_t index = 0;
    const auto stopped = [this] { return Stopping(); };
    while (true) {
        std::string camera;
        int pane = 0;
        int tries = 0;
        {
            KvMutexGuard guard(m_lock);
            if (m_entries.empty() || Stopping()) {
                MarkEnded();
                return 0;
            }
            if (index >= m_entries.size()) index = 0;
            PreviewResetEntry& e = m_entries[index];
            camera = e.view.CameraId;
            pane = e.view.WndNo;
            tries = ++e.tries;
        }
        bool done = false;
        if (!m_gui.Call([this, pane, camera] { return m_reopen(pane, camera); }, stopped, &done)) {
            // Told to stop while the GUI thread had not made the attempt: it counts as none.
            KvMutexGuard guard(m_lock);
            // The list may have changed during the wait, so the try is given back only if the same
            // camera still stands here.
            if (index < m_entries.size() && camera == m_entries[index].view.CameraId)
                --m_entries[index].tries;
            MarkEnded();
            return 0;
        }
        // A third failure has tries at 3 and leaves the list like a success. The index stays, as
        // the next entry moves into the freed place.
        if (done || tries >= kMaxTries)
            RemoveCamera(camera);
        else
            ++index;
    }
}

}  // namespace lumet
