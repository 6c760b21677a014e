#pragma once
// Reads one message a peer sent (a datagram, or one message framed from a stream) before
// oSIP's parser and machines see it: line ends made CRLF, control characters kept out of
// oSIP's C strings, the numbers oSIP takes on trust checked, and what the stack refuses by
// itself named with the status of its answer.

// oSIP's headers use timeval and time_t without including their headers.
// clang-format off
#include <sys/time.h>
#include <ctime>
#include <osip2/osip.h>
// clang-format on

#include <cstddef>
#include <string>

namespace kvsip {

struct SipReading {
    osip_event_t* event = nullptr;  // null: unreadable, dropped; else owned by the caller
    int refuse = 0;                 // a request the stack answers itself with this status
    std::string unsupported;        // the Require option tags behind a 420
};

class SipMessageReader {
public:
    // What the Allow header of our answers lists: the methods the stack passes on.
    static constexpr const char* kAllow =
        "INVITE, ACK, CANCEL, BYE, REGISTER, OPTIONS, MESSAGE, NOTIFY, SUBSCRIBE, INFO, DO";
    // delta-seconds above 2^32-1 are refused.
    static constexpr unsigned long long kMaxDeltaSeconds = 4294967295ULL;

    static SipReading Read(const char* data, size_t size);
    static bool IsKnownMethod(const char* method);
};

}  // namespace kvsip
