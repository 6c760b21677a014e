#pragma once
// The records of one call of a stack context and of its dialog.
#include <osipparser2/osip_message.h>

#include <chrono>
#include <string>
#include <vector>

namespace kvsip {

struct SipDialog {
    std::string callId;
    std::string localTag;
    std::string remoteTag;
    std::string localUri;      // our side's name-addr, without tag
    std::string remoteUri;     // the peer's name-addr, without tag
    std::string remoteTarget;  // Request-URI of our requests in the dialog
    std::vector<std::string> routeSet;
    int localCseq = 0;
    int remoteCseq = -1;
};

struct SipCall {
    SipCall() = default;
    ~SipCall() {
        if (invite != nullptr) osip_message_free(invite);
        if (final2xx != nullptr) osip_message_free(final2xx);
        if (ack != nullptr) osip_message_free(ack);
    }
    SipCall(const SipCall&) = delete;
    SipCall& operator=(const SipCall&) = delete;

    int cid = 0;
    int did = 0;  // 0 until the dialog exists
    bool outgoing = false;
    bool confirmed = false;         // a 2xx was sent or received
    bool provisional = false;       // a 1xx arrived for our INVITE
    bool terminatePending = false;  // ended before any answer: CANCEL at the first 1xx
    bool finished = false;          // refused, cancelled or ended by BYE
    bool released = false;
    void* reference = nullptr;
    int inviteTid = 0;
    int liveTransactions = 0;
    int connection = 0;  // TCP connection of the peer's INVITE
    SipDialog dialog;
    osip_message_t* invite = nullptr;    // owned copy
    osip_message_t* final2xx = nullptr;  // owned copy of the 2xx we sent or received
    osip_message_t* ack = nullptr;       // owned copy of the ACK we sent or received

    // Our 2xx is sent again over UDP until the peer's ACK comes (RFC 3261 13.3.1.4).
    bool retransmitting = false;
    int retransmitIntervalMs = 0;
    std::chrono::steady_clock::time_point nextRetransmit;
    std::chrono::steady_clock::time_point retransmitDeadline;
    std::string retransmitHost;
    int retransmitPort = 0;
};

}  // namespace kvsip
