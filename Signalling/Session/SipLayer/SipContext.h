#pragma once
// The stack context of one SIP server, shared by the server and its sessions, with the call
// references the layer attaches to the stack's calls. A session that outlives its server
// finds the context closed instead of freed.
#include <atomic>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>

#include "Signalling/Session/SipLayer/CallReference.h"

struct eXosip_t;

class SipContext {
public:
    // Takes the context over; it is quit and freed by Close.
    SipContext(eXosip_t* context, long serverId, std::string serverName, std::string localIp,
               int port);
    ~SipContext();
    SipContext(const SipContext&) = delete;
    SipContext& operator=(const SipContext&) = delete;

    // Holds the stack's lock while alive. Get() is null once the context is closed; Close
    // waits for every Lock to go first.
    class Lock {
    public:
        explicit Lock(SipContext& owner);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        eXosip_t* Get() const { return context_; }

    private:
        std::shared_lock<std::shared_mutex> life_;
        eXosip_t* context_;
    };

    long ServerId() const { return serverId_; }
    const std::string& ServerName() const { return serverName_; }
    const std::string& LocalIp() const { return localIp_; }
    int Port() const { return port_; }
    eXosip_t* Raw() const { return context_.load(); }

    // The call references, under a Lock of this context. Attach replaces an earlier one of
    // the call; Release forgets it and clears the stack's reference.
    CallReference* AttachReference(const Lock& lock, int callId, const CallReference& value);
    CallReference* FindReference(const Lock& lock, int callId);
    void ReleaseReference(const Lock& lock, int callId);

    // Answers a peer's request outside calls with a status and no body.
    void Answer(int transactionId, int status);
    // Answers a peer's request with the layer's one failure status, 421: a request outside
    // calls, or an INVITE or a request inside a call.
    void Refuse(int transactionId);
    void RefuseInCall(int transactionId);

    // Ends the listen thread's wait for the next event at once (or its next wait), without
    // the stack's lock; nothing once closed.
    void WakeEventWaiter();

    // Quits the stack (its thread and sockets) and frees it and the references.
    void Close();

private:
    const long serverId_;
    const std::string serverName_;
    const std::string localIp_;
    const int port_;
    std::shared_mutex life_;
    std::atomic<eXosip_t*> context_;  // cleared under life_ held exclusively
    std::map<int, std::unique_ptr<CallReference>> references_;  // guarded by the stack's lock
};
