#include "plugins/Lumet/LiveVideoHandles.h"

LiveVideoHandles& LiveVideoHandles::Instance() {
    static LiveVideoHandles handles;
    return handles;
}

int LiveVideoHandles::Add(std::unique_ptr<CLiveVideoManager> manager) {
    std::lock_guard<std::mutex> guard(lock_);
    const int handle = ++last_;
    managers_[handle] = std::move(manager);
    return handle;
}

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
    std::unique_ptr<CLiveVideoManager> manager = std::move(it->second);
    managers_.erase(it);
    return manager;
}
