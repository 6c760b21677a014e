#pragma once
// The calls of one stack context: INVITE in both directions, the dialog, ACK, CANCEL and the
// requests inside a call. Every call is made under the context lock.

// oSIP's headers use timeval and time_t without including their headers.
// clang-format off
#include <sys/time.h>
#include <ctime>
#include <osip2/osip.h>
// clang-format on

#include <map>
#include <memory>
#include <string>

#include "Platform/SipStack/SipCall.h"
#include "Platform/SipStack/SipTransactions.h"

namespace kvsip {

class SipEventQueue;
class SipMessageFactory;
class SipTransport;

class SipCallManager {
public:
    SipCallManager(SipTransport& transport, SipTransactions& transactions,
                   SipMessageFactory& factory, SipEventQueue& events);
    ~SipCallManager();
    SipCallManager(const SipCallManager&) = delete;
    SipCallManager& operator=(const SipCallManager&) = delete;

    void SetAutoAnswerBye(bool on) { autoAnswerBye_ = on; }

    int BuildInitialInvite(osip_message_t** invite, const char* to, const char* from,
                           const char* route, const char* subject);
    int SendInitialInvite(osip_message_t* invite);
    int SetReference(int id, void* reference);
    void* GetReference(int cid);
    int BuildAck(int did, osip_message_t** ack);
    int SendAck(int did, osip_message_t* ack);
    int BuildRequest(int did, const char* method, osip_message_t** request);
    int SendRequest(int did, osip_message_t* request);
    int BuildAnswer(int tid, int status, osip_message_t** answer);
    int SendAnswer(int tid, int status, osip_message_t* answer);
    int Terminate(int cid, int did);

    // A request that no transaction took: true when it belongs to the calls (INVITE, ACK,
    // CANCEL, or a request inside a dialog); the event is taken then.
    bool HandleRequest(osip_event_t* event, int connection);
    // An answer that no transaction took: a repeated 2xx gets our ACK again.
    void HandleStrayResponse(const osip_message_t* response);
    void OnTransactionEvent(SipTransactionRecord& record, int type, osip_message_t* message);
    void OnTransactionEnded(const SipTransactionRecord& record);

    // Retransmits our 2xx answers and releases finished calls.
    void Tick();
    int NextTimeoutMs() const;
    void Clear();

private:
    SipCall* ByCid(int cid);
    SipCall* ByDid(int did);
    SipCall* ByDialog(const osip_message_t* request);
    SipCall* ByInvite(const osip_message_t* request, bool matchBranch);

    void OnInviteAnswer(SipCall& call, SipTransactionRecord& record, int type,
                        osip_message_t* response);
    void OnInCallAnswer(SipCall& call, SipTransactionRecord& record, int type,
                        osip_message_t* response);
    void OnPeerRequest(SipCall* call, SipTransactionRecord& record, osip_message_t* request);
    void AcceptCancel(osip_event_t* event, int connection);
    void AcceptAck(SipCall& call, const osip_message_t* ack);
    bool StartInCallServer(osip_event_t* event, int connection, SipCall* call, int status);

    void SetUacDialog(SipCall& call, const osip_message_t* response);
    void SetUasDialog(SipCall& call, const osip_message_t* answer);
    int BuildInDialog(SipCall& call, const char* method, int cseq, osip_message_t** out);
    int StartRequest(SipCall& call, osip_message_t* request);
    int SendCancel(SipCall& call);
    int SendDirect(const osip_message_t* message, int connection);
    void MaybeRelease(int cid);

    SipTransport& transport_;
    SipTransactions& transactions_;
    SipMessageFactory& factory_;
    SipEventQueue& events_;
    bool autoAnswerBye_ = true;
    int nextCid_ = 1;
    int nextDid_ = 1;
    std::map<int, std::unique_ptr<SipCall>> calls_;
};

}  // namespace kvsip
