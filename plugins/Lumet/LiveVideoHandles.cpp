/*
 * Keeps the module's managers in a map under increasing integer handles, with one mutex around the
 * accesses to the map; Add takes ownership and Take gives it back.
 */
#include "plugins/Lumet/LiveVideoHandles.h"

// Never destroyed: a page still held at the process's exit is not deleted after the windows
// it lived in.
LiveVideoHandles& LiveVideoHandles::Instance() {
    static LiveVideoHandles* handles = new LiveVideoHandles;
    return *handles;
}

int LiveVideoHandles::Add(std::unique_ptr<CLiveVideoManager> manager) {
    std::lock_guard<std::mutex> guard(lock_);
    const int handle = ++last_;
    managers_[handle] = std::move(manager);
    return handle;
}

// The lock covers only the lookup: the pointer lasts until the manager taken out by Take is
// destroyed.
CLiveVideoManager* LiveVideoHandles::Find(int handle) const {
    if (handle <= 0) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = managers_.find(handle);
    return it != managers_.end() ? it->second.get() : nullptr;
}

std::unique_ptr<CLiveVideoManager> LiveVideoHandles::Take(int handle) {
    std::lock_guard<std::mutex> guard(lock_);
    const auto it = managers_.find(handle);
    if (it == managers_.end()) return nullptr;
    // Moved out first, so erase destroys only an empty pointer.
    std::unique_ptr<CLiveVideoManager> manager = std::move(it->second);
    managers_.erase(it);
    return manager;
}

bool LiveVideoHandles::Empty() const {
    std::lock_guard<std::mutex> guard(lock_);
    return managers_.empty();
}
