#pragma once
// The plug-in handles one module hands out: ids from 1 up, each naming one plug-in object, so
// that a stale or forged handle finds nothing. InitPlugIn adds on the host's loading thread,
// every other export looks up on the GUI thread.
#include <map>
#include <memory>
#include <mutex>

template <typename Manager>
class PlugInHandles {
public:
    // Never destroyed: an object still held at the process's exit is not deleted after the
    // windows it lived in.
    static PlugInHandles& Instance() {
        static PlugInHandles* handles = new PlugInHandles;
        return *handles;
    }

    int Add(std::unique_ptr<Manager> manager) {
        std::lock_guard<std::mutex> guard(lock_);
        const int handle = ++last_;
        managers_[handle] = std::move(manager);
        return handle;
    }
    // Null for a handle of 0 or less and for one this module did not hand out or took back.
    Manager* Find(int handle) const {
        if (handle <= 0) return nullptr;
        std::lock_guard<std::mutex> guard(lock_);
        const auto it = managers_.find(handle);
        return it != managers_.end() ? it->second.get() : nullptr;
    }
    std::unique_ptr<Manager> Take(int handle) {
        std::lock_guard<std::mutex> guard(lock_);
        const auto it = managers_.find(handle);
        if (it == managers_.end()) return nullptr;
        std::unique_ptr<Manager> manager = std::move(it->second);
        managers_.erase(it);
        return manager;
    }
    // No object left.
    bool Empty() const {
        std::lock_guard<std::mutex> guard(lock_);
        return managers_.empty();
    }

private:
    mutable std::mutex lock_;
    std::map<int, std::unique_ptr<Manager>> managers_;  // guarded by lock_
    int last_ = 0;                                      // guarded by lock_
};
