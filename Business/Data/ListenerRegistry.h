#pragma once
// Listeners filed by their Key, told one after the other in ascending key order. A notice
// runs under no lock of the registry, so a listener may add or remove listeners (itself
// included) from inside it; once Remove has returned, the removed listener is never told
// again, and Remove waits for a notice already under way on another thread to end.
#include <condition_variable>
#include <map>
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
        listeners_.emplace(listener->Key, listener);
        return 0;
    }

    // The listener filed under key, or null.
    Listener* Remove(long key) {
        std::unique_lock<std::mutex> lock(lock_);
        auto it = listeners_.find(key);
        if (it == listeners_.end()) return nullptr;
        Listener* listener = it->second;
        listeners_.erase(it);
        const std::thread::id self = std::this_thread::get_id();
        callEnded_.wait(lock, [&] {
            for (const Call& call : calls_)
                if (call.listener == listener && call.thread != self) return false;
            return true;
        });
        return listener;
    }

    void Clear() {
        std::lock_guard<std::mutex> guard(lock_);
        listeners_.clear();
    }

    // Calls tell(listener) for each listener registered when the walk began and still
    // registered when its turn comes; a false result drops that listener.
    template <class Tell>
    void ForEach(Tell tell) {
        std::vector<std::pair<long, Listener*>> snapshot;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (listeners_.empty()) return;
            snapshot.assign(listeners_.begin(), listeners_.end());
        }
        const std::thread::id self = std::this_thread::get_id();
        for (const auto& [key, listener] : snapshot) {
            {
                std::lock_guard<std::mutex> guard(lock_);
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
                if (it != listeners_.end() && it->second == listener) listeners_.erase(it);
            }
        }
    }

private:
    struct Call {
        Listener* listener;
        std::thread::id thread;
    };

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
    std::vector<Call> calls_;              // guarded by lock_; notices under way
};
