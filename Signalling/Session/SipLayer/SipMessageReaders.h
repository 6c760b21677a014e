#pragma once
// What the event handlers read from the stack's messages: the peer's source address, the
// destination of our request, bodies as text, header values and the few texts derived from
// them. Nothing here keeps state.
#include <osipparser2/osip_parser.h>

#include <string>

// The port of a SIP address that names none.
constexpr int kDefaultSipPort = 5060;

// The address and port the peer's packets come from, from the first Via: its maddr, else its
// received, else its host; the port of a valued rport, else the Via port, else 5060. The
// address is a new text released with osip_free; without a Via it is null and the port 0.
void GetViaSourceAddress(const osip_message_t* message, char** address, int* port);

struct SipAddress {
    std::string ip;
    int port = 0;
    // "ip:port", the key under which a peer's digest nonce is kept.
    std::string Key() const { return ip + ":" + std::to_string(port); }
};

SipAddress SourceAddress(const osip_message_t* message);
// The host and port of the To URI (5060 when it has none): where our request went.
SipAddress ToAddress(const osip_message_t* message);

// The first body of a message as text, owned until the reader goes; null and 0 without one.
class SipBodyText {
public:
    explicit SipBodyText(const osip_message_t* message);
    ~SipBodyText();
    SipBodyText(const SipBodyText&) = delete;
    SipBodyText& operator=(const SipBodyText&) = delete;

    const char* Text() const { return text_; }
    int Length() const { return length_; }
    bool Empty() const { return text_ == nullptr || length_ == 0; }

private:
    char* text_ = nullptr;
    int length_ = 0;
};

// A request of exactly this method (case-sensitive), not an answer.
bool IsRequestOf(const osip_message_t* message, const char* method);
// The first header of that name, compared without regard to case; "" when absent.
std::string HeaderValue(const osip_message_t* message, const char* name);
// The user part of the From URI; "" without one.
std::string FromUser(const osip_message_t* message);

// The sender's id of an INVITE's Subject ("sender:stream,receiver:stream"): with a comma,
// the text before the first colon, at most 29 characters; without a comma the whole value.
std::string InviteSubjectId(const std::string& subject);

// The result of a failure answer to our request: the number its body begins with when that
// is not 0, else -1 (a failure never reads as success).
int FailureAnswerResult(const SipBodyText& answerBody);

// The text with every double quote removed.
std::string WithoutQuotes(const std::string& text);
// A challenge's realm without its quotes: from after the first double quote to the next one
// (or the end); the whole text when it has none.
std::string RealmWithoutQuotes(const std::string& realm);
