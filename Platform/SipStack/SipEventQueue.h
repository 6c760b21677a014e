#pragma once
// The events of one stack context, handed from the poller to the application's waiter.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "Platform/SipStack/eXosip2.h"

namespace kvsip {

// What one event reports; the messages are copied into the event.
struct SipEventFields {
    eXosip_event_type_t type = EXOSIP_EVENT_COUNT;
    const osip_message_t* request = nullptr;
    const osip_message_t* response = nullptr;
    const osip_message_t* ack = nullptr;
    int tid = 0;
    int did = 0;
    int rid = 0;
    int cid = 0;
    void* reference = nullptr;
    // Messages the event takes over in place of copies of request and response, when
    // their owner is done with them.
    osip_message_t* givenRequest = nullptr;
    osip_message_t* givenResponse = nullptr;
};

class SipEventQueue {
public:
    SipEventQueue() = default;
    ~SipEventQueue();
    SipEventQueue(const SipEventQueue&) = delete;
    SipEventQueue& operator=(const SipEventQueue&) = delete;

    void Push(eXosip_event_t* event);
    // While held, new events wait for Release to wake the waiter: the poller holds
    // the queue while it holds the context lock, so that the waiter does not wake only to
    // block on that lock.
    void Hold();
    void Release();
    void Post(const SipEventFields& fields);
    // true with the oldest event, or with null when Wake was called since the last take;
    // false when there is neither.
    bool TryTake(eXosip_event_t** event);
    // Until an event or a Wake is there, Nudge was called since Nudges() gave seen, or the
    // deadline.
    void WaitForChange(unsigned long long seen, std::chrono::steady_clock::time_point deadline);
    // Waiters look again whether they can take the polling over themselves.
    void Nudge();
    unsigned long long Nudges();
    // Ends the current or next wait for an event at once, so that a waiter can block without
    // a short time-out and still see a stop or other work of its own.
    void Wake();
    // A waiter that reads the sockets itself is woken by this when an event or a Wake comes
    // from another thread. BeginPolling is false (and nothing begins) when there is one
    // already.
    void SetPollerWake(std::function<void()> wake) { pollerWake_ = std::move(wake); }
    bool BeginPolling();
    void EndPolling();
    // Frees every event still queued.
    void Clear();

    // A zeroed event of the type; fields are filled by the caller.
    static eXosip_event_t* Make(eXosip_event_type_t type);
    static void Free(eXosip_event_t* event);
    // The answer event of a family whose events run PROCEEDING, ANSWERED, REDIRECTED,
    // REQUESTFAILURE, SERVERFAILURE, GLOBALFAILURE, by the status class.
    static eXosip_event_type_t AnswerEvent(eXosip_event_type_t proceeding, int status);

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<eXosip_event_t*> events_;  // guarded by mutex_
    bool held_ = false;                   // guarded by mutex_
    bool wakePending_ = false;            // guarded by mutex_
    bool woken_ = false;                  // guarded by mutex_
    bool waiterPolls_ = false;            // guarded by mutex_
    unsigned long long nudges_ = 0;       // guarded by mutex_
    std::function<void()> pollerWake_;    // set before the stack thread starts
};

}  // namespace kvsip
