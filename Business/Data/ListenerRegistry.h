#pragma once
// Listeners filed by their Key, told one after the other in ascending key order. A notice
// runs under no lock of the registry, so a listener may add or remove listeners (itself
// included) from inside it. Each listener hears one notice at a time, as under a producer
// lock: a thread about to tell a listener that another thread is telling waits for that
// notice to end. Once Remove has returned, the removed listener is never told again; called
// from outside any notice, Remove also waits for a notice already under way on another
// thread to end, so that the caller may then delete the listener.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

template <class Listener>
class ListenerRegistry {
public:
    static constexpr long kErrNullListener = -5;

    ListenerRegistry() = default;
    ListenerRegistry(const ListenerRegistry&) = delete;
    ListenerRegistry& operator=(const ListenerRegistry&) = delete;

    // 0, or -5 for null. A key already registered keeps its listener; the new one is not filed.
    long Add(Listener* listener) {
        if (listener == nullptr) return kErrNullListener;
        std::lock_guard<std::mutex> guard(lock_);
        if (listeners_.emplace(listener->Key, listener).second) Changed();
        return 0;
    }

    // The listener filed under key, or null.
    Listener* Remove(long key) {
        std::unique_lock<std::mutex> lock(lock_);
        auto it = listeners_.find(key);
        if (it == listeners_.end()) return nullptr;
        Listener* listener = it->second;
        listeners_.erase(it);
        Changed();
        const std::thread::id self = std::this_thread::get_id();
        // From inside a notice the caller must not wait: two notices removing each other's
        // listeners would wait for each other.
        if (!InCall(self)) callEnded_.wait(lock, [&] { return !BusyElsewhere(listener, self); });
        return listener;
    }

    void Clear() {
        std::lock_guard<std::mutex> guard(lock_);
        listeners_.clear();
        Changed();
    }

    // A hint for raisers: nobody to tell, no event to build.
    bool Empty() const { return count_.load() == 0; }

    // Calls tell(listener) for each listener registered when the walk began and still
    // registered when its turn comes; a false result drops that listener.
    template <class Tell>
    void ForEach(Tell tell) {
        std::shared_ptr<const Snapshot> snapshot;
        {
            std::lock_guard<std::mutex> guard(lock_);
            snapshot = snapshot_;
        }
        if (!snapshot) return;
        const std::thread::id self = std::this_thread::get_id();
        for (const auto& [key, listener] : *snapshot) {
            {
                std::unique_lock<std::mutex> lock(lock_);
                callEnded_.wait(lock, [&] { return !BusyElsewhere(listener, self); });
                auto it = listeners_.find(key);
                if (it == listeners_.end() || it->second != listener) continue;
                calls_.push_back({listener, self});
            }
            bool keep = true;
            try {
                keep = tell(listener);
            } catch (...) {
                std::lock_guard<std::mutex> guard(lock_);
                EndCall(listener, self);
                throw;
            }
            std::lock_guard<std::mutex> guard(lock_);
            EndCall(listener, self);
            if (!keep) {
                auto it = listeners_.find(key);
                if (it != listeners_.end() && it->second == listener) {
                    listeners_.erase(it);
                    Changed();
                }
            }
        }
    }

private:
    using Snapshot = std::vector<std::pair<long, Listener*>>;

    struct Call {
        Listener* listener;
        std::thread::id thread;
    };

    // lock_ held: the walks that begin from now on see the new set.
    void Changed() {
        count_.store(listeners_.size());
        snapshot_ = listeners_.empty()
                        ? nullptr
                        : std::make_shared<const Snapshot>(listeners_.begin(), listeners_.end());
    }

    // lock_ held.
    bool BusyElsewhere(Listener* listener, std::thread::id self) const {
        for (const Call& call : calls_)
            if (call.listener == listener && call.thread != self) return true;
        return false;
    }
    bool InCall(std::thread::id self) const {
        for (const Call& call : calls_)
            if (call.thread == self) return true;
        return false;
    }

    void EndCall(Listener* listener, std::thread::id thread) {
        for (auto it = calls_.begin(); it != calls_.end(); ++it) {
            if (it->listener == listener && it->thread == thread) {
                calls_.erase(it);
                break;
            }
        }
        callEnded_.notify_all();
    }

    std::mutex lock_;
    std::condition_variable callEnded_;
    std::map<long, Listener*> listeners_;  // guarded by lock_
    std::shared_ptr<const Snapshot> snapshot_;  // guarded by lock_; listeners_ as a list
    std::atomic<size_t> count_{0};  // listeners_.size(), read without the lock
    std::vector<Call> calls_;              // guarded by lock_; notices under way
};
