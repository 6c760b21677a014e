#pragma once
// The platform's media calls: an INVITE answered with SDP that names the media server, ACK, INFO
// with MANSRTSP acted on by the stream, BYE, and the end-of-file notice of a playback or
// download inside its call. SIP thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Testing/Platform/SipAgent.h"

namespace kvtest {

struct ManscdpHeader;

class ManscdpService;
class MediaServer;
class PlatformControls;
class Registrar;
class RequestLog;
struct ReceivedRequest;

class CallService {
public:
    CallService(SipAgent& agent, Registrar& registrar, PlatformControls& controls, RequestLog& log,
                MediaServer& media, ManscdpService& manscdp, std::string platformId, double pace,
                bool playbackSpansOffer = false);
    CallService(const CallService&) = delete;
    CallService& operator=(const CallService&) = delete;

    int OnInvite(nta_incoming_t* irq, const sip_t* sip);
    // Sends the call's BYE and ends it; false for an unknown call.
    bool HangUp(const std::string& callId);
    // A stream reached the end of its file (posted to the SIP thread by the media server).
    void OnStreamEnded(int streamId);
    // Ends every call; before the agent stops.
    void Clear();

private:
    struct Call {
        nta_leg_t* leg = nullptr;
        nta_incoming_t* invite = nullptr;  // kept until the ACK comes
        int streamId = 0;
        uint32_t ssrc = 0;
        std::string deviceId;
        std::string target;        // the client's Contact, where in-call requests go
        tport_t* tport = nullptr;  // owned reference
    };

    // The offered SSRC when no running call uses it, otherwise one of the platform's own.
    uint32_t ChooseSsrc(const std::string& offered);
    int OnCallRequest(const std::string& callId, nta_incoming_t* irq, const sip_t* sip);
    int OnInfo(Call& call, ReceivedRequest record, nta_incoming_t* irq, const std::string& body);
    int OnLockStream(ReceivedRequest record, nta_incoming_t* irq, const std::string& body,
                     const ManscdpHeader& header);
    void EndCall(const std::string& callId);
    void ReleaseInvite(Call& call);
    static int OnInviteAck(nta_incoming_magic_t* magic, nta_incoming_t* irq, const sip_t* sip);

    SipAgent& agent_;
    Registrar& registrar_;
    PlatformControls& controls_;
    RequestLog& log_;
    MediaServer& media_;
    ManscdpService& manscdp_;
    const std::string platformId_;
    const double pace_;
    const bool playbackSpansOffer_;
    uint32_t nextSsrc_ = 200000001;
    std::map<std::string, Call> calls_;        // by Call-ID
    std::vector<nta_incoming_t*> unanswered_;  // INVITEs left without an answer on purpose
};

}  // namespace kvtest
