/*
 * Answers REGISTER requests with digest authentication and remembers where each registered user
 * can be reached. A request without credentials gets a challenge; one with them must pass the
 * password lookup, the digest check and the platform's own refusal before its registration is
 * stored or removed. Later requests are matched to a stored registration by sender, and targets
 * for outgoing requests are built from it. Each registration holds a transport reference that must
 * be released when the entry goes.
 */
#include "Testing/Platform/Registrar.h"

#include <sofia-sip/msg_header.h>
#include <sofia-sip/sip_header.h>
#include <sofia-sip/sip_status.h>
#include <sofia-sip/sip_tag.h>
#include <sofia-sip/su_string.h>

#include <algorithm>

#include "Testing/Platform/RequestLog.h"

namespace kvtest {
namespace {

constexpr int kDefaultExpires = 3600;

// The value of one parameter of an Authorization header, without its quotes.
std::string ParamValue(const msg_param_t* params, const char* name) {
    const char* value = msg_params_find(params, name);
    if (value == nullptr) {
        return std::string();
    }
    std::string text(value);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string unquoted;
        for (std::size_t i = 1; i + 1 < text.size(); ++i) {
            // A backslash is dropped and the character after it kept, so an escaped quote becomes
            // a plain one; a backslash right before the closing quote stays as it is.
            if (text[i] == '\\' && i + 2 < text.size()) {
                ++i;
            }
            unquoted += text[i];
        }
        return unquoted;
    }
    return text;
}

DigestCredentials ReadCredentials(const sip_authorization_t* authorization) {
    DigestCredentials credentials;
    const msg_param_t* params = authorization->au_params;
    credentials.user = ParamValue(params, "username");
    credentials.realm = ParamValue(params, "realm");
    credentials.nonce = ParamValue(params, "nonce");
    credentials.uri = ParamValue(params, "uri");
    credentials.response = ParamValue(params, "response");
    credentials.algorithm = ParamValue(params, "algorithm");
    return credentials;
}

// The Expires header wins over the expires parameter of the first Contact. A result of 0 asks for
// the registration to be removed.
int ExpiresOf(const sip_t* sip) {
    if (sip->sip_expires != nullptr) {
        return static_cast<int>(sip->sip_expires->ex_delta);
    }
    if (sip->sip_contact != nullptr && sip->sip_contact->m_expires != nullptr) {
        return std::atoi(sip->sip_contact->m_expires);
    }
    return kDefaultExpires;
}

std::string UrlText(const url_t* url) {
    char text[512];
    const isize_t size = url_e(text, sizeof(text), url);
    // url_e returns the full length even when the buffer is too small, so a longer URL is dropped
    // rather than cut, and Remember then builds a contact of its own.
    return size > 0 && static_cast<std::size_t>(size) < sizeof(text) ? std::string(text, size)
                                                                     : std::string();
}

std::string FromUser(const sip_t* sip) {
    return sip->sip_from != nullptr && sip->sip_from->a_url->url_user != nullptr
               ? sip->sip_from->a_url->url_user
               : std::string();
}

}  // namespace

// The parameter has been moved from by the time digest_ is built, so digest_ takes the member
// platformId_, which must therefore be declared ahead of it.
Registrar::Registrar(SipAgent& agent, PlatformControls& controls, RequestLog& log,
                     std::string platformId)
    : agent_(agent),
      controls_(controls),
      log_(log),
      platformId_(std::move(platformId)),
      digest_(platformId_) {}

// Whatever the outcome, one record is logged, one response is sent and the transaction is
// destroyed. The return value is 0 on every path, as the status has gone out already.
int Registrar::OnRegister(nta_incoming_t* irq, const sip_t* sip) {
    ReceivedRequest record;
    record.method = "REGISTER";
    record.user = FromUser(sip);
    record.callId = sip->sip_call_id != nullptr ? sip->sip_call_id->i_id : "";
    record.expires = ExpiresOf(sip);

    const sip_authorization_t* authorization = sip->sip_authorization;
    if (authorization == nullptr || !su_casematch(authorization->au_scheme, "Digest")) {
        const std::string challenge = digest_.Challenge();
        return Reply(irq, record, 401, "Unauthorized", nullptr, challenge.c_str());
    }
    const DigestCredentials credentials = ReadCredentials(authorization);
    // From here the record names the digest user, which may differ from the user in the From
    // header.
    record.user = credentials.user;
    std::string password;
    if (!controls_.FindPassword(credentials.user, &password)) {
        const SipRefusal unknownUser{kAuthFailureStatus, kUnknownUserBody};
        return Reply(irq, record, unknownUser.status, "Forbidden", &unknownUser, nullptr);
    }
    switch (digest_.Verify(credentials, "REGISTER", password)) {
        case DigestAuthenticator::Result::kStale: {
            // stale=true tells the client that only the nonce is outdated, so it can try again
            // with the same password.
            const std::string challenge = digest_.Challenge() + ", stale=true";
            return Reply(irq, record, 401, "Unauthorized", nullptr, challenge.c_str());
        }
        case DigestAuthenticator::Result::kRejected: {
            const SipRefusal wrongPassword{kAuthFailureStatus, kWrongPasswordBody};
            return Reply(irq, record, wrongPassword.status, "Forbidden", &wrongPassword, nullptr);
        }
        case DigestAuthenticator::Result::kAccepted:
            break;
    }
    // Asked only after the password has been accepted, so wrong credentials are reported ahead of
    // a platform refusal.
    const SipRefusal refusal = controls_.RegisterRefusal();
    if (refusal.status != 0) {
        return Reply(irq, record, refusal.status, "Refused", &refusal, nullptr);
    }
    if (record.expires == 0) {
        Forget(credentials.user);
    } else {
        Remember(irq, sip, credentials.user, record.expires);
    }

    sip_date_t date[1];
    sip_date_init(date);
    date->d_time = sip_now();
    sip_expires_t expires[1];
    sip_expires_init(expires);
    expires->ex_delta = static_cast<sip_time_t>(record.expires);
    record.status = 200;
    log_.Add(record);
    // The contact is echoed only while a registration stands; after an expiry of 0 there is none
    // to report.
    nta_incoming_treply(irq, SIP_200_OK,
                        TAG_IF(record.expires != 0, SIPTAG_CONTACT(sip->sip_contact)),
                        SIPTAG_EXPIRES(expires), SIPTAG_DATE(date), TAG_END());
    nta_incoming_destroy(irq);
    // Runs after the registration is stored and the 200 is sent, so the callback can already look
    // up the user's target.
    if (record.expires != 0 && onRegistered_) onRegistered_(credentials.user);
    return 0;
}

// The record is logged before the response goes out, so whoever sees the response can already find
// the record. The request is destroyed here, and callers must not use irq afterwards.
int Registrar::Reply(nta_incoming_t* irq, ReceivedRequest record, int status, const char* phrase,
                     const SipRefusal* body, const char* challenge) {
    record.status = status;
    log_.Add(record);
    const bool withBody = body != nullptr && !body->body.empty();
    nta_incoming_treply(
        irq, status, phrase, TAG_IF(challenge != nullptr, SIPTAG_WWW_AUTHENTICATE_STR(challenge)),
        TAG_IF(withBody, SIPTAG_CONTENT_TYPE_STR("text/plain")),
        TAG_IF(withBody, SIPTAG_PAYLOAD_STR(withBody ? body->body.c_str() : "")), TAG_END());
    nta_incoming_destroy(irq);
    return 0;
}

void Registrar::Remember(nta_incoming_t* irq, const sip_t* sip, const std::string& user,
                         int expires) {
    // Removing the user's earlier entry first keeps one registration per user and releases the old
    // transport.
    Forget(user);
    Registration registration;
    registration.user = user;
    registration.fromUser = FromUser(sip);
    registration.source = SipAgent::SourceOf(irq);
    // This reference belongs to the registration until Forget or Clear gives it back.
    registration.tport = agent_.TransportOf(irq);
    if (sip->sip_contact != nullptr) {
        registration.contact = UrlText(sip->sip_contact->m_url);
    }
    if (registration.contact.empty()) {
        // Without a usable Contact, the From user at the address the request came from is used
        // instead.
        registration.contact = "sip:" + registration.fromUser + "@" + registration.source;
    }
    registration.expires = std::chrono::steady_clock::now() + std::chrono::seconds(expires);
    registrations_.push_back(std::move(registration));
}

void Registrar::Forget(const std::string& user) {
    for (auto it = registrations_.begin(); it != registrations_.end();) {
        if (it->user == user) {
            tport_decref(&it->tport);
            it = registrations_.erase(it);
        } else {
            ++it;
        }
    }
}

// Searches from the newest entry back and passes over expired ones, which stay in the list. The
// empty checks keep a request without a From user or source from matching a registration that
// lacks one too. The pointer is good only until the list changes.
const Registrar::Registration* Registrar::Find(nta_incoming_t* irq, const sip_t* sip) const {
    const std::string fromUser = FromUser(sip);
    const std::string source = SipAgent::SourceOf(irq);
    const auto now = std::chrono::steady_clock::now();
    for (auto it = registrations_.rbegin(); it != registrations_.rend(); ++it) {
        const bool sameSender =
            (!fromUser.empty() && (it->fromUser == fromUser || it->user == fromUser)) ||
            (!source.empty() && it->source == source);
        if (sameSender && it->expires > now) {
            return &*it;
        }
    }
    return nullptr;
}

bool Registrar::IsRegisteredSender(nta_incoming_t* irq, const sip_t* sip) const {
    return Find(irq, sip) != nullptr;
}

ClientTarget Registrar::TargetOf(const Registration& registration) const {
    ClientTarget target;
    target.user = registration.user;
    target.requestUri = registration.contact;
    target.from =
        "<sip:" + platformId_ + "@" + agent_.Host() + ":" + std::to_string(agent_.Port()) + ">";
    target.to = "<sip:" + registration.fromUser + "@" + registration.source + ">";
    target.tport = registration.tport;
    return target;
}

bool Registrar::TargetOfSender(nta_incoming_t* irq, const sip_t* sip, ClientTarget* target) const {
    const Registration* registration = Find(irq, sip);
    if (registration == nullptr) {
        return false;
    }
    *target = TargetOf(*registration);
    return true;
}

bool Registrar::TargetFor(const std::string& user, ClientTarget* target) const {
    const auto now = std::chrono::steady_clock::now();
    // An empty user takes the newest live registration of any user; target is left alone when none
    // fits.
    for (auto it = registrations_.rbegin(); it != registrations_.rend(); ++it) {
        if ((user.empty() || it->user == user || it->fromUser == user) && it->expires > now) {
            *target = TargetOf(*it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> Registrar::RegisteredUsers() const {
    std::vector<std::string> users;
    const auto now = std::chrono::steady_clock::now();
    // Gives the oldest registration first; expired entries are left out of the result but not
    // removed.
    for (const Registration& registration : registrations_) {
        if (registration.expires > now) {
            users.push_back(registration.user);
        }
    }
    return users;
}

void Registrar::Clear() {
    // Clearing the list alone would leak the transport references, which need an explicit
    // tport_decref.
    for (Registration& registration : registrations_) {
        tport_decref(&registration.tport);
    }
    registrations_.clear();
}

}  // namespace kvtest
