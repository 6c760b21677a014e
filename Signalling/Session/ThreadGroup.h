#pragma once
// The threads of one session: started on demand, all joined by JoinAll. Once JoinAll began
// no thread starts any more. A thread of the group that itself ends the group (a callback
// made on it destroyed the session) is let go instead of joined; it holds what it uses.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace SOKEL_LIB {

class ThreadGroup {
public:
    ThreadGroup() = default;
    ~ThreadGroup();
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;

    // false once the group is closed; the body is not run then. Threads of the group that
    // have ended are joined here, so that threads started on demand do not pile up.
    bool Start(std::function<void()> body);
    // Closes the group and joins every thread but the calling one.
    void JoinAll();

private:
    struct Member {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    std::mutex lock_;
    bool closed_ = false;          // guarded by lock_
    std::vector<Member> threads_;  // guarded by lock_
};

}  // namespace SOKEL_LIB
