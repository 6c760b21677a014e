/*
 * Holds the latest tree-changing event of each camera and applies it from a worker thread until
 * the callback reports that the tree is loaded. Posting fills the queue and starts the worker; Run
 * copies the queue, applies the copy through the GUI thread and removes what was taken.
 */
#include "plugins/Lumet/Restore/PreviewStatusThread.h"

namespace lumet {

namespace {
bool ChangesTreeItems(int event) {
    switch (event) {
        case 1: case 2: case 4: case 5: case 8: case 9: return true;
        default: return false;
    }
}
}  // namespace

PreviewStatusThread::PreviewStatusThread(GuiCalls& gui, Apply apply)
    : OnDemandWorker(gui, "PreviewStatusThread exit!"), m_apply(std::move(apply)) {}

// The body must end before the queue and the callback it uses are destroyed.
PreviewStatusThread::~PreviewStatusThread() { StopThread(); }

void PreviewStatusThread::PostCameraState(const std::string& cameraId, int event) {
    if (ChangesTreeItems(event)) {
        KvMutexGuard guard(m_lock);
        bool replaced = false;
        for (PreviewStatusEntry& e : m_queue) {
            if (e.cameraId == cameraId) {
                e.event = event;
                replaced = true;
                break;
            }
        }
        if (!replaced) m_queue.push_back(PreviewStatusEntry{cameraId, event});
    }
    StartIfIdle();
}

void PreviewStatusThread::RemoveCamera(const std::string& cameraId) {
    KvMutexGuard guard(m_lock);
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->cameraId == cameraId) {
            m_queue.erase(it);
            return;
        }
    }
}

// If 5 replaced 4 while 4 was being applied, the entry no longer matches and 5 stays for the next
// pass.
void PreviewStatusThread::RemoveApplied(const PreviewStatusEntry& applied) {
    KvMutexGuard guard(m_lock);
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (it->cameraId == applied.cameraId) {
            if (it->event == applied.event) m_queue.erase(it);
            return;
        }
    }
}

std::vector<PreviewStatusEntry> PreviewStatusThread::Queue() {
    KvMutexGuard guard(m_lock);
    return m_queue;
}

int PreviewStatusThread::Run() {
    LeaveStartLock();
    const auto stopped = [this] { return Stopping(); };
    while (true) {
        std::vector<PreviewStatusEntry> pass;
        {
            KvMutexGuard guard(m_lock);
            if (m_queue.empty() || Stopping()) {
                MarkEnded();
                return 0;
            }
            // A copy, so that cameras can be posted or removed while the GUI thread works.
            pass = m_queue;
        }
        for (const PreviewStatusEntry& e : pass) {
            bool loaded = false;
            if (!m_gui.Call([this, e] { return m_apply(e.cameraId, e.event); }, stopped, &loaded))
                break;
            if (loaded) RemoveApplied(e);
        }
        // After a break for a stop this returns at once, and the look at the top of the loop ends
        // the thread.
        m_gui.WaitStopped(kPassMs, stopped);
    }
}

}  // namespace lumet
