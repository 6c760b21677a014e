#pragma once
// One stack context listening on a free loopback port, with a waiter for its events.
#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "Platform/SipStack/eXosip2.h"

namespace kvsiptest {

struct EventDeleter {
    void operator()(eXosip_event_t* e) const { eXosip_event_free(e); }
};
using EventPtr = std::unique_ptr<eXosip_event_t, EventDeleter>;

class TestStack {
public:
    // Real limits unless scaled: timer percent 5 makes 64*T1 1.6 s.
    explicit TestStack(bool tcp, int timerPercent = 100);
    ~TestStack();
    TestStack(const TestStack&) = delete;
    TestStack& operator=(const TestStack&) = delete;

    eXosip_t* Context() const { return context_; }
    int Port() const { return port_; }
    bool Tcp() const { return tcp_; }
    // "sip:user@127.0.0.1:port" of this endpoint.
    std::string Uri(const std::string& user) const;

    // The next event of the type; events of other types are kept for later waits. Null
    // when none came within the deadline.
    EventPtr WaitFor(eXosip_event_type_t type,
                     std::chrono::milliseconds deadline = std::chrono::seconds(10));
    // Any event within the deadline, kept ones first.
    EventPtr Next(std::chrono::milliseconds deadline);
    // The types still kept, for failure messages.
    std::string Pending() const;

private:
    eXosip_t* context_ = nullptr;
    int port_ = 0;
    bool tcp_ = false;
    std::deque<EventPtr> kept_;
};

// Header value of a message, "" when absent.
std::string Header(const osip_message_t* message, const char* name);
// The first body of a message as text.
std::string Body(const osip_message_t* message);

}  // namespace kvsiptest
