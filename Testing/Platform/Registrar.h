#pragma once
// The platform's registrar: REGISTER under a digest challenge, checked against the configured
// users, refusals on demand, logout with Expires 0, and the registered clients the platform
// sends its own requests to. SIP thread only.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Testing/Platform/DigestAuthenticator.h"
#include "Testing/Platform/PlatformControls.h"
#include "Testing/Platform/PlatformTypes.h"
#include "Testing/Platform/SipAgent.h"

namespace kvtest {

class RequestLog;

// Where a request of the platform to one registered client goes.
struct ClientTarget {
    std::string user;
    std::string requestUri;
    std::string from;
    std::string to;
    tport_t* tport = nullptr;  // borrowed from the registration
};

class Registrar {
public:
    // The refusals a platform gives a wrong user name and a wrong password; the client reads
    // the body's number and tells the two apart.
    static constexpr int kAuthFailureStatus = 403;
    static constexpr const char* kUnknownUserBody = "-1102";
    static constexpr const char* kWrongPasswordBody = "-1103";

    Registrar(SipAgent& agent, PlatformControls& controls, RequestLog& log, std::string platformId);
    Registrar(const Registrar&) = delete;
    Registrar& operator=(const Registrar&) = delete;

    int OnRegister(nta_incoming_t* irq, const sip_t* sip);
    // Told of each accepted registration (not of a logout) after its 200, on the agent's thread.
    void SetOnRegistered(std::function<void(const std::string& user)> observer) {
        onRegistered_ = std::move(observer);
    }

    // True when a live registration matches the request's From user or its source address.
    bool IsRegisteredSender(nta_incoming_t* irq, const sip_t* sip) const;
    // The client registered as `user` (empty: the newest registration); false when none.
    bool TargetFor(const std::string& user, ClientTarget* target) const;
    // The registration a request came from, found as IsRegisteredSender finds it.
    bool TargetOfSender(nta_incoming_t* irq, const sip_t* sip, ClientTarget* target) const;
    std::vector<std::string> RegisteredUsers() const;
    // Releases the registrations' transports; before the agent stops.
    void Clear();

private:
    std::function<void(const std::string& user)> onRegistered_;

    struct Registration {
        std::string user;          // the digest user name
        std::string fromUser;      // the From user, the name its requests carry
        std::string contact;       // where the client takes requests
        std::string source;        // "ip:port" the REGISTER came from
        tport_t* tport = nullptr;  // owned reference
        std::chrono::steady_clock::time_point expires;
    };

    int Reply(nta_incoming_t* irq, ReceivedRequest record, int status, const char* phrase,
              const SipRefusal* body, const char* challenge);
    void Remember(nta_incoming_t* irq, const sip_t* sip, const std::string& user, int expires);
    void Forget(const std::string& user);
    const Registration* Find(nta_incoming_t* irq, const sip_t* sip) const;
    ClientTarget TargetOf(const Registration& registration) const;

    SipAgent& agent_;
    PlatformControls& controls_;
    RequestLog& log_;
    const std::string platformId_;
    DigestAuthenticator digest_;
    std::vector<Registration> registrations_;
};

}  // namespace kvtest
