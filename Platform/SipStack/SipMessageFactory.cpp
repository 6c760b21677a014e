/*
 * Builds SIP requests and answers with oSIP and reads single fields out of parsed messages. The
 * builders take transport, port, user agent and contact address from the object, so these are set
 * first; they are plain members without a lock. BuildRequest fills in a message step by step and
 * ends with ResetVia, which asks NextHop where the message goes and LocalAddressToward which of
 * our addresses to name. BuildResponse and AnswerFields share one copying step. A builder that
 * fails frees its partial message and hands out null.
 */
#include "Platform/SipStack/SipMessageFactory.h"

#include <osipparser2/osip_parser.h>
#include <osipparser2/osip_port.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>

#include "Platform/SipStack/SipMessageReader.h"
#include "Platform/SipStack/SipTransport.h"

namespace kvsip {
namespace {

// RFC 3261 branch prefix: marks the branch as unique across space and time.
constexpr const char* kBranchCookie = "z9hG4bK";
// When the table holds this many hosts it is emptied as a whole, which costs a few repeated
// lookups but needs no record of age or use.
constexpr size_t kMaxKnownRoutes = 256;
// A change of network is therefore noticed after ten seconds at the latest.
constexpr auto kRouteKept = std::chrono::seconds(10);

// What an answer carries of its request: the Vias, From, To, Call-ID and CSeq, copied into m.
int CopyAnswerFields(const osip_message_t* request, osip_message_t* m) {
    // The first failure stops the copying and leaves m partly filled; the caller has to free it.
    int e = osip_list_clone(&request->vias, &m->vias,
                            reinterpret_cast<int (*)(void*, void**)>(&osip_via_clone));
    if (e == 0) e = osip_from_clone(request->from, &m->from);
    if (e == 0) e = osip_to_clone(request->to, &m->to);
    if (e == 0) e = osip_call_id_clone(request->call_id, &m->call_id);
    if (e == 0) e = osip_cseq_clone(request->cseq, &m->cseq);
    return e;
}

}  // namespace

void SipMessageFactory::SetEndpoint(const std::string& protocol, int port) {
    protocol_ = protocol;
    port_ = port;
}

void SipMessageFactory::SetContactAddress(const std::string& host, int port) {
    contactHost_ = host;
    contactPort_ = port;
}

std::string SipMessageFactory::RandomHex(size_t digits) {
    // One engine per thread, so that no lock is needed between threads drawing at the same time.
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char kHex[] = "0123456789abcdef";
    // Each draw gives sixteen digits.
    std::string text(digits, '0');
    unsigned long long bits = 0;
    for (size_t i = 0; i < digits; ++i) {
        // Each digit uses four of the 64 bits. For 20 digits the second draw comes at i = 16, and
        // 48 of its bits go unused.
        if (i % 16 == 0) bits = engine();
        text[i] = kHex[bits & 15];
        bits >>= 4;
    }
    return text;
}

std::string SipMessageFactory::LocalAddressToward(const std::string& host) {
    // Asking the kernel for the route costs a socket per request: the answer is kept a while.
    struct Known {
        std::string local;
        std::chrono::steady_clock::time_point until;
    };
    static std::mutex mutex;
    static std::map<std::string, Known> known;  // guarded by mutex
    auto now = std::chrono::steady_clock::now();
    {
        // The mutex is not held during the lookup below. Two threads may then ask for the same
        // host at once; the later one simply stores its result over the other.
        std::lock_guard<std::mutex> lock(mutex);
        auto it = known.find(host);
        if (it != known.end() && now < it->second.until) return it->second.local;
    }
    std::string local;
    // The route to the host is tried first, then a guess, then loopback, so the result is not left
    // empty by a failed lookup. The loopback fallback is kept for the same time as a real address.
    if (!SipTransport::LocalAddressFor(host, &local) && !SipTransport::GuessLocalAddress(&local)) {
        local = "127.0.0.1";
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (known.size() >= kMaxKnownRoutes) known.clear();
    known[host] = {local, now + kRouteKept};
    return local;
}

std::string SipMessageFactory::Param(const osip_list_t* params, const char* name) {
    return std::string(ParamView(params, name));
}

// A parameter without a value, such as a bare "lr", gives the same empty view as a missing one, so
// this cannot tell whether a flag is present. The casts are there because the oSIP call takes
// non-const pointers.
std::string_view SipMessageFactory::ParamView(const osip_list_t* params, const char* name) {
    osip_generic_param_t* p = nullptr;
    if (osip_generic_param_get_byname(const_cast<osip_list_t*>(params), const_cast<char*>(name),
                                      &p) != 0 ||
        p == nullptr || p->gvalue == nullptr) {
        return {};
    }
    return p->gvalue;
}

void SipMessageFactory::SetParam(osip_list_t* params, const char* name, const std::string& value) {
    osip_generic_param_t* p = nullptr;
    if (osip_generic_param_get_byname(params, const_cast<char*>(name), &p) == 0 && p != nullptr) {
        // The old value belongs to the oSIP list and is replaced in place, so the parameter keeps
        // its position and does not appear twice.
        osip_free(p->gvalue);
        p->gvalue = osip_strdup(value.c_str());
        return;
    }
    // The list takes over both strings, hence the copies made with oSIP's own allocator.
    osip_generic_param_add(params, osip_strdup(name), osip_strdup(value.c_str()));
}

std::string SipMessageFactory::HeaderValue(const osip_message_t* message, const char* name) {
    osip_header_t* h = nullptr;
    // The call gives the position of the header found, so zero and above mean success and a
    // negative result means there is none. The search starts at 0 and finds the first header of
    // that name.
    if (osip_message_header_get_byname(message, name, 0, &h) < 0 || h == nullptr ||
        h->hvalue == nullptr) {
        return "";
    }
    return h->hvalue;
}

std::string SipMessageFactory::UriText(const osip_uri_t* uri) {
    char* text = nullptr;
    if (uri == nullptr || osip_uri_to_str(uri, &text) != 0 || text == nullptr) return "";
    std::string result(text);
    // oSIP allocated the text, so it goes back through osip_free once it has been copied.
    osip_free(text);
    return result;
}

// -1 stands for a missing number, which keeps it apart from a real CSeq of 0.
int SipMessageFactory::CSeqNumber(const osip_message_t* message) {
    if (message == nullptr || message->cseq == nullptr || message->cseq->number == nullptr)
        return -1;
    return std::atoi(message->cseq->number);
}

std::string SipMessageFactory::CSeqMethod(const osip_message_t* message) {
    if (message == nullptr || message->cseq == nullptr || message->cseq->method == nullptr)
        return "";
    return message->cseq->method;
}

std::string SipMessageFactory::CallId(const osip_message_t* message) {
    char* text = nullptr;
    if (message == nullptr || message->call_id == nullptr ||
        osip_call_id_to_str(message->call_id, &text) != 0 || text == nullptr) {
        return "";
    }
    std::string result(text);
    osip_free(text);
    return result;
}

bool SipMessageFactory::IsRequest(const osip_message_t* message, const char* method) {
    // A parsed response has a status code above zero, so zero marks a request. The comparison is
    // case-sensitive, as SIP method names are.
    return message != nullptr && message->status_code == 0 && message->sip_method != nullptr &&
           std::strcmp(message->sip_method, method) == 0;
}

bool SipMessageFactory::NextHop(const osip_message_t* request, std::string* host, int* port) {
    const osip_uri_t* uri = request->req_uri;
    osip_route_t* route = nullptr;
    // A Route decides the next hop ahead of the Request-URI. On false, host and port are left
    // unchanged.
    if (osip_message_get_route(request, 0, &route) >= 0 && route != nullptr &&
        route->url != nullptr) {
        uri = route->url;
    }
    if (uri == nullptr || uri->host == nullptr) return false;
    *host = uri->host;
    *port = uri->port != nullptr ? std::atoi(uri->port) : 5060;
    return true;
}

// A configured contact host without a positive port is combined with our own port: port 0 set
// there and 5070 as the endpoint gives host:5070. The peer matters just when no contact host is
// set, as the address is then chosen by the route to it.
std::string SipMessageFactory::Contact(const char* user, const std::string& peerHost) const {
    std::string host = contactHost_.empty() ? LocalAddressToward(peerHost) : contactHost_;
    int port = contactHost_.empty() || contactPort_ <= 0 ? port_ : contactPort_;
    std::string contact = "<sip:";
    if (user != nullptr && user[0] != '\0') contact += std::string(user) + "@";
    contact += host + ":" + std::to_string(port);
    if (protocol_ == "TCP") contact += ";transport=tcp";
    return contact + ">";
}

int SipMessageFactory::ResetVia(osip_message_t* request) const {
    std::string host;
    int port = 0;
    // The next hop is found before the Vias are dropped, so a request without one keeps its old
    // Vias.
    if (!NextHop(request, &host, &port)) return OSIP_SYNTAXERROR;
    osip_list_special_free(&request->vias, reinterpret_cast<void (*)(void*)>(&osip_via_free));
    // The fresh branch makes this a new transaction to the peer. rport asks the peer to answer to
    // the port the request came from, which matters behind address translation.
    std::string via = "SIP/2.0/" + protocol_ + " " + LocalAddressToward(host) + ":" +
                      std::to_string(port_) + ";rport;branch=" + kBranchCookie + RandomHex(16);
    // oSIP may reuse text it has built before for a message; this makes it write the message out
    // again with the new Via.
    osip_message_force_update(request);
    return osip_message_set_via(request, via.c_str());
}

int SipMessageFactory::BuildRequest(const char* method, const char* requestUri, const char* to,
                                    const char* from, const char* route,
                                    osip_message_t** out) const {
    *out = nullptr;
    if (method == nullptr || method[0] == '\0' || to == nullptr || from == nullptr) {
        return OSIP_BADPARAMETER;
    }
    osip_message_t* m = nullptr;
    if (osip_message_init(&m) != 0) return OSIP_NOMEM;
    osip_message_set_method(m, osip_strdup(method));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    osip_message_set_status_code(m, 0);
    int r = osip_message_set_to(m, to);
    if (r == 0) r = osip_message_set_from(m, from);
    // The To URI is needed below as the default Request-URI, and the From header to take our tag.
    if (r == 0 && (m->to == nullptr || m->to->url == nullptr || m->from == nullptr)) {
        r = OSIP_SYNTAXERROR;
    }
    osip_uri_t* uri = nullptr;
    if (r == 0 && requestUri != nullptr) {
        r = osip_uri_init(&uri);
        if (r == 0) r = osip_uri_parse(uri, requestUri);
    } else if (r == 0) {
        r = osip_uri_clone(m->to->url, &uri);
    }
    // A URI without a host is refused even when a route is given. Until osip_message_set_uri the
    // URI is not part of the message and has to be freed separately; afterwards osip_message_free
    // covers it.
    if (r != 0 || uri == nullptr || uri->host == nullptr) {
        if (uri != nullptr) osip_uri_free(uri);
        osip_message_free(m);
        return r != 0 ? r : OSIP_SYNTAXERROR;
    }
    osip_message_set_uri(m, uri);
    if (route != nullptr && route[0] != '\0') {
        osip_route_t* parsed = nullptr;
        // The route is read back after parsing because NextHop relies on its URL and host.
        if (osip_message_set_route(m, route) != 0 || osip_message_get_route(m, 0, &parsed) < 0 ||
            parsed == nullptr || parsed->url == nullptr || parsed->url->host == nullptr) {
            osip_message_free(m);
            return OSIP_SYNTAXERROR;
        }
        // Loose routing: the peer keeps our Request-URI and only uses the route as next hop.
        osip_uri_param_t* lr = nullptr;
        if (osip_uri_uparam_get_byname(parsed->url, const_cast<char*>("lr"), &lr) != 0) {
            osip_uri_uparam_add(parsed->url, osip_strdup("lr"), nullptr);
        }
    }
    // Replaces a tag already present in the caller's From text, so that each request starts with a
    // tag of its own.
    SetParam(&m->from->gen_params, "tag", RandomHex(10));
    std::string host;
    int port = 0;
    // The result needs no test: the host of the Request-URI, and that of the route if there is
    // one, was checked above.
    NextHop(m, &host, &port);
    std::string callId = RandomHex(20) + "@" + LocalAddressToward(host);
    osip_message_set_call_id(m, callId.c_str());
    std::string cseq = std::string("1 ") + method;
    osip_message_set_cseq(m, cseq.c_str());
    osip_message_set_max_forwards(m, "70");
    if (!userAgent_.empty()) osip_message_set_user_agent(m, userAgent_.c_str());
    // Comes after URI and route are in place, since the address in the Via depends on the next hop
    // they give.
    r = ResetVia(m);
    if (r != 0) {
        osip_message_free(m);
        return r;
    }
    *out = m;
    return OSIP_SUCCESS;
}

osip_message_t* SipMessageFactory::AnswerFields(const osip_message_t* request) {
    osip_message_t* m = nullptr;
    // These are the fields BuildResponse insists on, so the reduced message can later stand in for
    // the full request there. The method is kept as well because BuildResponse treats OPTIONS
    // differently.
    if (request == nullptr || request->sip_method == nullptr || request->from == nullptr ||
        request->to == nullptr || request->call_id == nullptr || request->cseq == nullptr ||
        osip_message_init(&m) != 0) {
        return nullptr;
    }
    m->sip_method = osip_strdup(request->sip_method);
    if (m->sip_method == nullptr || CopyAnswerFields(request, m) != 0) {
        osip_message_free(m);
        return nullptr;
    }
    return m;
}

int SipMessageFactory::BuildResponse(const osip_message_t* request, int status,
                                     const std::string& toTag, osip_message_t** out) const {
    *out = nullptr;
    // Checked before anything is allocated, as the copying below reads these headers without
    // testing them.
    if (request == nullptr || status < 100 || status > 699 || request->from == nullptr ||
        request->to == nullptr || request->call_id == nullptr || request->cseq == nullptr) {
        return OSIP_BADPARAMETER;
    }
    osip_message_t* r = nullptr;
    if (osip_message_init(&r) != 0) return OSIP_NOMEM;
    osip_message_set_version(r, osip_strdup("SIP/2.0"));
    osip_message_set_status_code(r, status);
    const char* reason = osip_message_get_reason(status);
    // A status oSIP has no phrase for still gets a text in its status line.
    osip_message_set_reason_phrase(r, osip_strdup(reason != nullptr ? reason : "Unknown"));
    int e = CopyAnswerFields(request, r);
    if (e != 0) {
        osip_message_free(r);
        return e;
    }
    // A To tag that came with the request is kept, because it names an existing dialog. A 100 gets
    // no tag, while a 180 to a request without one gets toTag.
    if (status > 100 && !toTag.empty() && Param(&r->to->gen_params, "tag").empty()) {
        SetParam(&r->to->gen_params, "tag", toTag);
    }
    // RFC 3261 11.2 and 21.4.6/21.5.2: what we accept goes with these answers.
    if ((status >= 200 && status < 300 && IsRequest(request, "OPTIONS")) || status == 405 ||
        status == 501) {
        osip_message_set_allow(r, SipMessageReader::kAllow);
    }
    if (!userAgent_.empty()) osip_message_set_user_agent(r, userAgent_.c_str());
    *out = r;
    return OSIP_SUCCESS;
}

}  // namespace kvsip
