#pragma once
// An answer or upload that goes out as one or more MESSAGEs under its family's request mutex,
// each waited for before the next is sent. A MESSAGE that is refused or left unanswered is
// written to the debugger output and the rest still goes; the result then says so.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>

#include "Signalling/Session/NetSessionImpl.h"

namespace SOKEL_LIB {

class BatchedAnswer {
public:
    // The debugger texts of a MESSAGE's failures; null writes none.
    struct Texts {
        const char* sendFailed = nullptr;
        const char* noAnswer = nullptr;
        const char* refused = nullptr;
    };

    // Takes the family's request mutex for the whole answer. sn: the SN of the peer's query
    // that is answered, or empty for the session's next SN (an upload).
    BatchedAnswer(NetSessionImpl& session, AnswerSlot& slot, std::optional<int> sn);
    BatchedAnswer(const BatchedAnswer&) = delete;
    BatchedAnswer& operator=(const BatchedAnswer&) = delete;

    // One MESSAGE, sent and waited for (32 s).
    Exchange Send(const BodyBuilder& build, const Texts& texts);
    // The MESSAGEs handed to the SIP layer so far.
    int Sent() const { return sent_; }
    // 0 when every MESSAGE was answered 200; kErrSendFailed when one could not be sent;
    // kErrNotDone when one was refused, not answered, or could not be made.
    long Result() const;

private:
    NetSessionImpl& session_;
    RequestHold hold_;
    std::optional<int> sn_;
    int sent_ = 0;
    bool sendFailed_ = false;
    bool failed_ = false;
};

// Calls send(first, last) for each run of at most size items, in order, until it returns
// false; false then.
template <typename Items, typename Send>
bool ForEachBatch(Items& items, std::size_t size, Send send) {
    for (std::size_t first = 0; first < items.size(); first += size) {
        std::size_t last = std::min(items.size(), first + size);
        if (!send(items.begin() + first, items.begin() + last)) return false;
    }
    return true;
}

// The milliseconds since start, for the timing texts of a batched answer.
inline long long MillisecondsSince(std::chrono::steady_clock::time_point start) {
    auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

}  // namespace SOKEL_LIB
