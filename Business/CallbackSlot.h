#pragma once
// A registered callback and its user value, read and written as one pair: a reader on a net
// thread never sees the function of one registration with the user value of another.
#include <mutex>
#include <utility>

template <typename F>
class CallbackSlot {
public:
    void Set(F function, void* user) {
        std::lock_guard<std::mutex> guard(lock_);
        function_ = function;
        user_ = user;
    }
    // The pair as it stands; call it after this returns, never under the slot's lock.
    std::pair<F, void*> Get() const {
        std::lock_guard<std::mutex> guard(lock_);
        return {function_, user_};
    }

private:
    mutable std::mutex lock_;
    F function_ = nullptr;  // guarded by lock_
    void* user_ = nullptr;  // guarded by lock_
};
