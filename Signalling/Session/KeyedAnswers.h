#pragma once
// Answers awaited under keys: the transaction id of a MESSAGE, the SN of a request answered
// by a separate message, the id of a call. A waiter expects its key; an answer reaches only
// the waiter of its key, so a late answer to an abandoned request wakes nobody. An answer
// that comes before its waiter expects the key (the peer answered before the send returned
// the transaction id) is kept for a while and taken by Expect.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/StopSignal.h"
#include "Signalling/Session/Wakeable.h"

namespace SOKEL_LIB {

struct NoPayload {};

template <typename Payload = NoPayload>
class KeyedAnswers : public Wakeable {
public:
    struct Answer {
        long code = -1;
        Payload payload{};
    };
    enum class Outcome { kAnswered, kTimedOut, kStopped };

    explicit KeyedAnswers(StopSignal& stop) : stop_(stop) { stop_.Add(this); }
    ~KeyedAnswers() { stop_.Remove(this); }
    KeyedAnswers(const KeyedAnswers&) = delete;
    KeyedAnswers& operator=(const KeyedAnswers&) = delete;

    // Registers the key (again: a fresh wait); an answer already kept for it is taken.
    void Expect(long key) {
        std::lock_guard<std::mutex> guard(lock_);
        Entry entry;
        for (auto it = early_.begin(); it != early_.end(); ++it) {
            if (it->first != key) continue;
            entry.answered = true;
            entry.answer = std::move(it->second);
            early_.erase(it);
            break;
        }
        waiting_[key] = std::move(entry);
    }

    // true when a waiter expects the key; otherwise the answer is kept for a late Expect.
    bool Deliver(long key, long code, Payload payload = Payload()) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            auto it = waiting_.find(key);
            if (it == waiting_.end()) {
                early_.emplace_back(key, Answer{code, std::move(payload)});
                if (early_.size() > kKeptEarly) early_.pop_front();
                return false;
            }
            it->second.answered = true;
            it->second.answer = Answer{code, std::move(payload)};
        }
        changed_.notify_all();
        return true;
    }

    // Whether a waiter expects the key now.
    bool IsExpected(long key) {
        std::lock_guard<std::mutex> guard(lock_);
        return waiting_.count(key) != 0;
    }

    // Waits up to seconds (scaled; -1 without limit) for the key's answer. The key is
    // forgotten in every case, so a later answer for it changes nothing.
    Outcome Await(long key, long seconds, Answer* out) {
        auto deadline = SokelTime::DeadlineAfter(seconds);
        std::unique_lock<std::mutex> lock(lock_);
        auto ready = [&] {
            auto it = waiting_.find(key);
            return it == waiting_.end() || it->second.answered || stop_.Stopped();
        };
        if (deadline == std::chrono::steady_clock::time_point::max()) {
            changed_.wait(lock, ready);
        } else {
            changed_.wait_until(lock, deadline, ready);
        }
        auto it = waiting_.find(key);
        Outcome outcome = Outcome::kTimedOut;
        if (it != waiting_.end() && it->second.answered) {
            if (out != nullptr) *out = std::move(it->second.answer);
            outcome = Outcome::kAnswered;
        }
        if (it != waiting_.end()) waiting_.erase(it);
        if (stop_.Stopped()) outcome = Outcome::kStopped;
        return outcome;
    }

    void Forget(long key) {
        std::lock_guard<std::mutex> guard(lock_);
        waiting_.erase(key);
    }

    void Wake() override {
        { std::lock_guard<std::mutex> guard(lock_); }
        changed_.notify_all();
    }

private:
    static constexpr std::size_t kKeptEarly = 16;

    struct Entry {
        bool answered = false;
        Answer answer;
    };

    StopSignal& stop_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::map<long, Entry> waiting_;              // guarded by lock_
    std::deque<std::pair<long, Answer>> early_;  // guarded by lock_
};

}  // namespace SOKEL_LIB
