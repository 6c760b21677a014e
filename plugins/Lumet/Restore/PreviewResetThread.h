#pragma once
// PreviewResetThread: reopens saved panes. Each entry is tried in turn with the others,
// at most three times, and leaves the list at its first success or after its third failure.
// The attempt itself runs on the GUI thread; the worker only keeps the list and waits.
#include <functional>
#include <string>
#include <vector>

#include "Common/Domain/LocalRecords.h"
#include "plugins/Lumet/Restore/OnDemandWorker.h"

namespace lumet {

struct PreviewResetEntry {
    KvDOMAIN::ViewStatus view;
    int tries = 0;
};

class PreviewResetThread : public OnDemandWorker {
public:
    static constexpr int kMaxTries = 3;
    // One reopen attempt on the GUI thread: true when the entry is done with.
    using Reopen = std::function<bool(int paneNumber, const std::string& cameraId)>;

    PreviewResetThread(GuiCalls& gui, Reopen reopen);
    ~PreviewResetThread() override;

    // In order, each entry whose camera is not queued yet, with no tries; then the worker
    // starts unless it runs.
    void AddEntries(std::vector<KvDOMAIN::ViewStatus> entries);
    void AddEntry(KvDOMAIN::ViewStatus entry);
    // Erases the first entry of the camera; true when there was one.
    bool RemoveCamera(const std::string& cameraId);
    std::vector<PreviewResetEntry> Entries();

protected:
    int Run() override;

private:
    // The caller holds m_lock.
    bool IsQueued(const char* cameraId) const;

    std::vector<PreviewResetEntry> m_entries;  // guarded by m_lock
    Reopen m_reopen;
};

}  // namespace lumet
