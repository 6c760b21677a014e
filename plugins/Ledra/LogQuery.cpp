/*
 * Runs one log query and hands its outcome from a worker thread to a window. Deliver stores the
 * outcome before it posts, so the message's handler finds it with Take; a second Deliver before
 * that replaces the first.
 */
#include "plugins/Ledra/LogQuery.h"

#include "Business/IBusiness.h"
#include "Platform/Ui/WindowHandle.h"

namespace ledra {

QueryOutcome RunQuery(IBusiness& business, const LocalLogQuery& query) {
    QueryOutcome outcome;
    std::string user = query.user;
    // Cut to 32 bits, then extended with the sign: -1 becomes 0xFFFFFFFFFFFFFFFF, not
    // 0x00000000FFFFFFFF.
    const auto widen = [](long t) { return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(t))); };
    outcome.result = business.GetLocalLog(user.empty() ? nullptr : user.data(), query.type,
                                          query.operations, widen(query.begin), widen(query.end),
                                          outcome.rows);
    return outcome;
}

void OutcomeSlot::SetTarget(HWND target, UINT message) {
    std::lock_guard<std::mutex> guard(lock_);
    target_ = target;
    message_ = message;
}

void OutcomeSlot::Deliver(QueryOutcome outcome) {
    HWND target;
    UINT message;
    {
        std::lock_guard<std::mutex> guard(lock_);
        outcome_ = std::move(outcome);
        waiting_ = true;
        target = target_;
        message = message_;
    }
    // Posted from copies after the lock is released, so the slot is free when the window reacts.
    if (target != 0) ::PostMessage(target, message, 0, 0);
}

bool OutcomeSlot::Take(QueryOutcome& outcome) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!waiting_) return false;
    outcome = std::move(outcome_);
    outcome_ = QueryOutcome();
    waiting_ = false;
    return true;
}

}  // namespace ledra
