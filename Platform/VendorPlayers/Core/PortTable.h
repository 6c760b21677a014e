#pragma once
// A stand-in's players by port. Ports are made on first use, as the vendors' libraries keep
// their state per port, and live until the library lets them go.
#include <map>
#include <memory>
#include <mutex>

namespace vpcore {

template <typename Port>
class PortTable {
public:
    // Ports outside 0 to kMaxPort are refused, so forged numbers cannot grow the table.
    static constexpr long kMaxPort = 4095;

    std::shared_ptr<Port> Find(long port) const {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = ports_.find(port);
        return it == ports_.end() ? nullptr : it->second;
    }

    // Null for a port out of range.
    std::shared_ptr<Port> Get(long port) {
        if (port < 0 || port > kMaxPort) return nullptr;
        std::lock_guard<std::mutex> guard(lock_);
        std::shared_ptr<Port>& entry = ports_[port];
        if (!entry) entry = std::make_shared<Port>(port);
        return entry;
    }

    // The caller lets the last reference go outside the table's lock.
    std::shared_ptr<Port> Remove(long port) {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = ports_.find(port);
        if (it == ports_.end()) return nullptr;
        std::shared_ptr<Port> removed = std::move(it->second);
        ports_.erase(it);
        return removed;
    }

    // For libraries that hand out their own object numbers: the next free one from 1 up.
    std::pair<long, std::shared_ptr<Port>> Add() {
        std::lock_guard<std::mutex> guard(lock_);
        for (long id = 1; id <= kMaxPort; ++id) {
            if (ports_.count(id) == 0) {
                auto port = std::make_shared<Port>(id);
                ports_[id] = port;
                return {id, port};
            }
        }
        return {0, nullptr};
    }

private:
    mutable std::mutex lock_;
    std::map<long, std::shared_ptr<Port>> ports_;  // guarded by lock_
};

}  // namespace vpcore
