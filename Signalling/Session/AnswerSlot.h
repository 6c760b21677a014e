#pragma once
// The answer slot of one request family: the request mutex that keeps the family to one
// exchange at a time (held by the sender from before the send to the end of its wait), and
// the answers to the family's MESSAGEs, keyed by their transaction ids. The handlers of
// incoming answers run on the SIP layer's listen thread and never take the request mutex,
// so an answer is never blocked by its waiting sender.
#include <mutex>
#include <string>

#include "Signalling/Session/KeyedAnswers.h"

namespace SOKEL_LIB {

class AnswerSlot;

// Proof that the family's request mutex is held; the exchange helper asks for it.
class RequestHold {
public:
    explicit RequestHold(AnswerSlot& slot);
    AnswerSlot& Slot() const { return *slot_; }

private:
    AnswerSlot* slot_;
    std::unique_lock<std::mutex> lock_;
};

class AnswerSlot {
public:
    using Answers = KeyedAnswers<std::string>;

    explicit AnswerSlot(StopSignal& stop) : answers_(stop) {}
    AnswerSlot(const AnswerSlot&) = delete;
    AnswerSlot& operator=(const AnswerSlot&) = delete;

    // Takes the request mutex for the whole exchange (several, for a batched answer).
    RequestHold Hold() { return RequestHold(*this); }

    // Answer-mode setter of the handlers: the code of the answer to the MESSAGE of this
    // transaction (0 for 200 OK). The families that store no code pass any value. 0; an
    // answer for another transaction wakes nobody.
    long Answer(long transaction, long code) {
        answers_.Deliver(transaction, code);
        return 0;
    }
    // The same with a text that the waiter receives with the code.
    long Answer(long transaction, long code, std::string text) {
        answers_.Deliver(transaction, code, std::move(text));
        return 0;
    }

    Answers& Table() { return answers_; }
    std::mutex& RequestMutex() { return request_; }

private:
    std::mutex request_;
    Answers answers_;
};

inline RequestHold::RequestHold(AnswerSlot& slot) : slot_(&slot), lock_(slot.RequestMutex()) {}

}  // namespace SOKEL_LIB
