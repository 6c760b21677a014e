#pragma once
// The events of one stack context, handed from the stack thread to the application's waiter.
#include <chrono>
#include <condition_variable>
#include <deque>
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
};

class SipEventQueue {
public:
    SipEventQueue() = default;
    ~SipEventQueue();
    SipEventQueue(const SipEventQueue&) = delete;
    SipEventQueue& operator=(const SipEventQueue&) = delete;

    void Push(eXosip_event_t* event);
    // While held, new events wait for Release to wake the waiter: the stack thread holds
    // the queue while it holds the context lock, so that the waiter does not wake only to
    // block on that lock.
    void Hold();
    void Release();
    void Post(const SipEventFields& fields);
    // The oldest event, waiting at most the time-out; null when none came or when Wake was
    // called (before or during the wait).
    eXosip_event_t* Wait(std::chrono::milliseconds timeout);
    // Ends the current or next Wait at once, so that a waiter can block without a short
    // time-out and still see a stop or other work of its own.
    void Wake();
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
};

}  // namespace kvsip
