#pragma once
// Builds the requests and answers of one stack context and reads the few header fields the
// stack itself needs.
#include <osipparser2/osip_message.h>

#include <string>
#include <string_view>

namespace kvsip {

class SipMessageFactory {
public:
    void SetEndpoint(const std::string& protocol, int port);  // our Via transport and port
    void SetUserAgent(const std::string& userAgent) { userAgent_ = userAgent; }
    // The host and port our Contact headers carry; an empty host goes back to our own.
    void SetContactAddress(const std::string& host, int port);

    // A request outside any dialog: the Request-URI is requestUri, or the URI of 'to' when
    // it is null; a new From tag, Call-ID and Via branch. 0 or a negative oSIP code.
    int BuildRequest(const char* method, const char* requestUri, const char* to, const char* from,
                     const char* route, osip_message_t** out) const;
    // Replaces every Via with ours, with a new branch, sent from the address that reaches
    // the request's next hop.
    int ResetVia(osip_message_t* request) const;
    // An answer carrying the request's Via, From, To (with toTag when it has none and the
    // status is above 100), Call-ID and CSeq.
    int BuildResponse(const osip_message_t* request, int status, const std::string& toTag,
                      osip_message_t** out) const;
    // <sip:user@host:port> of our endpoint as seen from the peer at peerHost.
    std::string Contact(const char* user, const std::string& peerHost) const;

    static std::string RandomHex(size_t digits);
    static std::string LocalAddressToward(const std::string& host);
    // The first Route's host and port, else the Request-URI's (5060 without a port).
    static bool NextHop(const osip_message_t* request, std::string* host, int* port);
    static std::string Param(const osip_list_t* params, const char* name);
    // The same without a copy: valid while the message is; empty when missing.
    static std::string_view ParamView(const osip_list_t* params, const char* name);
    static void SetParam(osip_list_t* params, const char* name, const std::string& value);
    static std::string HeaderValue(const osip_message_t* message, const char* name);
    static std::string UriText(const osip_uri_t* uri);
    static int CSeqNumber(const osip_message_t* message);
    static std::string CSeqMethod(const osip_message_t* message);
    static std::string CallId(const osip_message_t* message);
    static bool IsRequest(const osip_message_t* message, const char* method);
    // A request of only what its answers are built from: method, Vias, From, To, Call-ID
    // and CSeq; null when the request lacks one or memory is short.
    static osip_message_t* AnswerFields(const osip_message_t* request);

private:
    std::string protocol_ = "UDP";
    int port_ = 5060;
    std::string userAgent_;
    std::string contactHost_;
    int contactPort_ = 0;
};

}  // namespace kvsip
