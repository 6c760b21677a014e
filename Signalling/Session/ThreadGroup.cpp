/*
 * Keeps threads in a list guarded by lock_: Start joins the ended ones and adds new ones until
 * JoinAll closes the list for good.
 */
#include "Signalling/Session/ThreadGroup.h"

namespace SOKEL_LIB {

ThreadGroup::~ThreadGroup() { JoinAll(); }

bool ThreadGroup::Start(std::function<void()> body) {
    std::vector<Member> ended;
    std::lock_guard<std::mutex> guard(lock_);
    if (closed_) return false;
    for (auto it = threads_.begin(); it != threads_.end();) {
        if (it->ended->load()) {
            ended.push_back(std::move(*it));
            it = threads_.erase(it);
        } else {
            ++it;
        }
    }
    // Their bodies have returned and the flag is set last, so joining under lock_ takes only a
    // moment.
    for (Member& member : ended) member.thread.join();
    auto flag = std::make_shared<std::atomic<bool>>(false);
    threads_.push_back(Member{std::thread([body = std::move(body), flag] {
                                  body();
                                  flag->store(true);
                              }),
                              flag});
    return true;
}

void ThreadGroup::JoinAll() {
    std::vector<Member> members;
    {
        std::lock_guard<std::mutex> guard(lock_);
        closed_ = true;
        // Taken out so that the joins run without lock_; a member calling Start meanwhile would
        // otherwise block forever.
        members.swap(threads_);
    }
    for (Member& member : members) {
        std::thread& thread = member.thread;
        if (!thread.joinable()) continue;
        // A thread cannot join itself; join would throw.
        if (thread.get_id() == std::this_thread::get_id()) {
            thread.detach();
        } else {
            thread.join();
        }
    }
}

}  // namespace SOKEL_LIB
