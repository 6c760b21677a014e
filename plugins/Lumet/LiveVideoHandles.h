#pragma once
// The plug-in handles this module hands out: ids from 1 up, each naming one manager, so that
// a stale or forged handle finds nothing. InitPlugIn adds on the host's loading thread, every
// other export looks up on the GUI thread.
#include <map>
#include <memory>
#include <mutex>

#include "plugins/Lumet/LiveVideoManager.h"

class LiveVideoHandles {
public:
    static LiveVideoHandles& Instance();

    // The new manager's handle.
    int Add(std::unique_ptr<CLiveVideoManager> manager);
    // Null for a handle of 0 or less and for one this module did not hand out or took back.
    CLiveVideoManager* Find(int handle) const;
    // The manager, no longer reachable by its handle; null when there is none.
    std::unique_ptr<CLiveVideoManager> Take(int handle);
    // No manager left.
    bool Empty() const;

private:
    mutable std::mutex lock_;
    std::map<int, std::unique_ptr<CLiveVideoManager>> managers_;  // guarded by lock_
    int last_ = 0;                                                // guarded by lock_
};
