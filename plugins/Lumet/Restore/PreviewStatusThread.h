#pragma once
// PreviewStatusThread: keeps the device tree's camera images right for the state changes that
// came before the tree had loaded. It applies each queued change on the GUI thread every
// 10 ms until the tree takes it, and ends when its queue is empty.
#include <functional>
#include <string>
#include <vector>

#include "plugins/Lumet/Restore/OnDemandWorker.h"

namespace lumet {

struct PreviewStatusEntry {
    std::string cameraId;
    int event = 0;
};

class PreviewStatusThread : public OnDemandWorker {
public:
    static constexpr int kPassMs = 10;
    // One tree update on the GUI thread: true when the tree is loaded.
    using Apply = std::function<bool(const std::string& cameraId, int event)>;

    PreviewStatusThread(GuiCalls& gui, Apply apply);
    ~PreviewStatusThread() override;

    // Events 1, 2, 4, 5, 8 and 9 are queued, one per camera, the later replacing the earlier;
    // the worker starts in every case unless it runs.
    void PostCameraState(const std::string& cameraId, int event);
    void RemoveCamera(const std::string& cameraId);
    std::vector<PreviewStatusEntry> Queue();

protected:
    int Run() override;

private:
    // Only while the entry still holds the event that was applied.
    void RemoveApplied(const PreviewStatusEntry& applied);

    std::vector<PreviewStatusEntry> m_queue;  // guarded by m_lock
    Apply m_apply;
};

}  // namespace lumet
