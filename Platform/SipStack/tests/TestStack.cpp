/*
 * Runs a SIP endpoint on loopback and hands out its events as owned pointers. WaitFor parks events
 * of other types in a queue, and both waiting methods look there before asking the stack, so an
 * event read too early is not lost. The free functions read a header or a body from a message and
 * turn a failure into an empty string.
 */
#include "Platform/SipStack/tests/TestStack.h"

#include <netinet/in.h>
#include <osipparser2/osip_port.h>
#include <sys/socket.h>

#include <sstream>

namespace kvsiptest {

TestStack::TestStack(bool tcp, int timerPercent) : tcp_(tcp) {
    context_ = eXosip_malloc();
    eXosip_init(context_);
    eXosip_set_option(context_, EXOSIP_OPT_TIMER_PERCENT, &timerPercent);
    eXosip_listen_addr(context_, tcp ? IPPROTO_TCP : IPPROTO_UDP, "127.0.0.1", 0, AF_INET, 0);
    // Port 0 above lets the system choose, so the real port is read back here for Uri to use.
    port_ = eXosip_get_listen_port(context_);
}

TestStack::~TestStack() {
    // Kept events are freed while the context still exists. eXosip_quit does not free the context
    // structure itself, hence the osip_free.
    kept_.clear();
    eXosip_quit(context_);
    osip_free(context_);
}

std::string TestStack::Uri(const std::string& user) const {
    return "sip:" + user + "@127.0.0.1:" + std::to_string(port_);
}

EventPtr TestStack::Next(std::chrono::milliseconds deadline) {
    if (!kept_.empty()) {
        EventPtr e = std::move(kept_.front());
        kept_.pop_front();
        return e;
    }
    long long ms = deadline.count();
    return EventPtr(
        eXosip_event_wait(context_, static_cast<int>(ms / 1000), static_cast<int>(ms % 1000)));
}

EventPtr TestStack::WaitFor(eXosip_event_type_t type, std::chrono::milliseconds deadline) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if ((*it)->type == type) {
            EventPtr e = std::move(*it);
            kept_.erase(it);
            return e;
        }
    }
    // A fixed end time keeps a stream of unrelated events from stretching the wait. With a zero
    // deadline the kept events alone are searched.
    auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return nullptr;
        EventPtr e(eXosip_event_wait(context_, static_cast<int>(left.count() / 1000),
                                     static_cast<int>(left.count() % 1000)));
        if (!e) continue;
        if (e->type == type) return e;
        kept_.push_back(std::move(e));
    }
}

std::string TestStack::Pending() const {
    std::ostringstream s;
    for (const EventPtr& e : kept_) s << e->type << "(" << e->textinfo << ") ";
    return s.str();
}

std::string Header(const osip_message_t* message, const char* name) {
    osip_header_t* h = nullptr;
    if (message == nullptr || osip_message_header_get_byname(message, name, 0, &h) < 0 ||
        h == nullptr || h->hvalue == nullptr) {
        return "";
    }
    return h->hvalue;
}

std::string Body(const osip_message_t* message) {
    osip_body_t* body = nullptr;
    if (message == nullptr || osip_message_get_body(message, 0, &body) < 0 || body == nullptr) {
        return "";
    }
    char* text = nullptr;
    size_t length = 0;
    if (osip_body_to_str(body, &text, &length) != 0 || text == nullptr) return "";
    // Copying by length keeps zero bytes inside a body; the buffer is ours to free afterwards.
    std::string s(text, length);
    osip_free(text);
    return s;
}

}  // namespace kvsiptest
