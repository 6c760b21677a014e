/*
 * Hands heap-allocated events from the threads that produce them to the threads that wait for
 * them, oldest first. Post builds an event and passes it to Push; a waiter takes it with TryTake
 * and sleeps in WaitForChange when nothing is there. One mutex guards the list and its flags, and
 * wake-ups are sent after it is released, so that the woken thread does not block on it. A waiter
 * that reads sockets itself says so through BeginPolling, because the condition variable cannot
 * reach it there.
 */
#include "Platform/SipStack/SipEventQueue.h"

#include <cstdio>
#include <cstdlib>

namespace kvsip {

SipEventQueue::~SipEventQueue() { Clear(); }

void SipEventQueue::Push(eXosip_event_t* event) {
    bool wakePoller = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
        // The event is already in the list and TryTake can return it; just the wake-up is put off
        // until Release.
        if (held_) {
            wakePending_ = true;
            return;
        }
        wakePoller = waiterPolls_;
    }
    ready_.notify_one();
    if (wakePoller) pollerWake_();
}

void SipEventQueue::Hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void SipEventQueue::Release() {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
        wake = wakePending_;
        wakePending_ = false;
    }
    // One flag may stand for several events pushed during the hold, so all waiters are woken, not
    // one.
    if (wake) ready_.notify_all();
}

namespace {

osip_message_t* Copy(const osip_message_t* message) {
    osip_message_t* copy = nullptr;
    if (message != nullptr && osip_message_clone(message, &copy) != 0) copy = nullptr;
    return copy;
}

}  // namespace

void SipEventQueue::Post(const SipEventFields& fields) {
    eXosip_event_t* event = Make(fields.type);
    if (event == nullptr) {
        // The caller has given these messages away, so they are freed here when no event can carry
        // them.
        if (fields.givenRequest != nullptr) osip_message_free(fields.givenRequest);
        if (fields.givenResponse != nullptr) osip_message_free(fields.givenResponse);
        return;
    }
    event->request = fields.givenRequest != nullptr ? fields.givenRequest : Copy(fields.request);
    event->response =
        fields.givenResponse != nullptr ? fields.givenResponse : Copy(fields.response);
    event->ack = Copy(fields.ack);
    event->tid = fields.tid;
    event->did = fields.did;
    event->rid = fields.rid;
    event->cid = fields.cid;
    event->external_reference = fields.reference;
    // The response is preferred for the text, giving for example "486 Busy Here"; a request gives
    // its method. snprintf cuts what does not fit.
    const osip_message_t* shown = event->response != nullptr ? event->response : event->request;
    if (shown != nullptr && shown->status_code > 0) {
        std::snprintf(event->textinfo, sizeof(event->textinfo), "%d %s", shown->status_code,
                      shown->reason_phrase != nullptr ? shown->reason_phrase : "");
    } else if (shown != nullptr && shown->sip_method != nullptr) {
        std::snprintf(event->textinfo, sizeof(event->textinfo), "%s", shown->sip_method);
    }
    Push(event);
}

bool SipEventQueue::TryTake(eXosip_event_t** event) {
    std::lock_guard<std::mutex> lock(mutex_);
    *event = nullptr;
    // A Wake goes ahead of queued events, and several before one take count as one.
    if (woken_) {
        woken_ = false;
        return true;
    }
    if (events_.empty()) return false;
    *event = events_.front();
    events_.pop_front();
    return true;
}

void SipEventQueue::WaitForChange(unsigned long long seen,
                                  std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The caller reads seen before it looks for work: a Nudge in between then makes the counts
    // differ and ends the wait at once.
    ready_.wait_until(lock, deadline,
                      [&] { return woken_ || !events_.empty() || nudges_ != seen; });
}

unsigned long long SipEventQueue::Nudges() {
    std::lock_guard<std::mutex> lock(mutex_);
    return nudges_;
}

void SipEventQueue::Nudge() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++nudges_;
    }
    ready_.notify_all();
}

void SipEventQueue::Wake() {
    bool wakePoller = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        woken_ = true;
        wakePoller = waiterPolls_;
    }
    ready_.notify_all();
    if (wakePoller) pollerWake_();
}

bool SipEventQueue::BeginPolling() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Tested and set under the mutex Push uses, so a new event is either seen here or finds
    // waiterPolls_ set.
    if (woken_ || !events_.empty()) return false;
    waiterPolls_ = true;
    return true;
}

void SipEventQueue::EndPolling() {
    std::lock_guard<std::mutex> lock(mutex_);
    waiterPolls_ = false;
}

void SipEventQueue::Clear() {
    std::deque<eXosip_event_t*> events;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that the messages are freed without holding the mutex.
        events.swap(events_);
    }
    for (eXosip_event_t* event : events) Free(event);
}

eXosip_event_t* SipEventQueue::Make(eXosip_event_type_t type) {
    auto* event = static_cast<eXosip_event_t*>(std::calloc(1, sizeof(eXosip_event_t)));
    if (event != nullptr) event->type = type;
    return event;
}

eXosip_event_type_t SipEventQueue::AnswerEvent(eXosip_event_type_t proceeding, int status) {
    // With status 486 the step is 3, which is REQUESTFAILURE counted from PROCEEDING.
    int step = status < 200   ? 0
               : status < 300 ? 1
               : status < 400 ? 2
               : status < 500 ? 3
               : status < 600 ? 4
                              : 5;
    return static_cast<eXosip_event_type_t>(proceeding + step);
}

void SipEventQueue::Free(eXosip_event_t* event) {
    if (event == nullptr) return;
    if (event->request != nullptr) osip_message_free(event->request);
    if (event->response != nullptr) osip_message_free(event->response);
    if (event->ack != nullptr) osip_message_free(event->ack);
    std::free(event);
}

}  // namespace kvsip
