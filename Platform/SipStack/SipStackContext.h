#pragma once
// One stack context: its lock, its poller (the thread that waits for an event, or else the
// stack thread), which reads the socket and runs the transaction machines and timers, its
// event queue, registrations, out-of-dialog requests and calls. The calls of eXosip2.h land
// here.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/SipStack/SipCallManager.h"
#include "Platform/SipStack/SipCredentials.h"
#include "Platform/SipStack/SipEventQueue.h"
#include "Platform/SipStack/SipMessageFactory.h"
#include "Platform/SipStack/SipPollRole.h"
#include "Platform/SipStack/SipTransactions.h"
#include "Platform/SipStack/SipTransport.h"
#include "Platform/SipStack/eXosip2.h"

namespace kvsip {

struct SipPacket;

class SipStackContext : private SipTransactionListener {
public:
    SipStackContext();
    ~SipStackContext() override;
    SipStackContext(const SipStackContext&) = delete;
    SipStackContext& operator=(const SipStackContext&) = delete;

    // The context lock: recursive, held by the poller while it works and by the
    // application around its calls.
    std::recursive_mutex& Mutex() { return mutex_; }

    int Init();
    void Quit();
    int Listen(int transport, const char* addr, int port);
    int ListenPort() const { return transport_.Port(); }
    void SetUserAgent(const char* userAgent);
    int SetOption(int option, const void* value);
    int GuessLocalIp(int family, char* address, int size);
    void MasqueradeContact(const char* address, int port);
    // The waiting thread reads the sockets and runs the timers itself while it waits, unless
    // another thread already does; a wait of no time only takes what is queued.
    eXosip_event_t* WaitEvent(int seconds, int milliseconds);
    void WakeEventWaiter() { events_.Wake(); }

    int AddAuthenticationInfo(const char* username, const char* userid, const char* password,
                              const char* ha1, const char* realm);
    int ClearAuthenticationInfo();

    int BuildInitialRegister(const char* from, const char* proxy, const char* contact, int expires,
                             osip_message_t** reg);
    int BuildRegister(int rid, int expires, osip_message_t** reg);
    int SendRegister(int rid, osip_message_t* reg);

    int BuildRequest(osip_message_t** message, const char* method, const char* to, const char* from,
                     const char* route);
    int SendRequest(osip_message_t* message);
    int BuildAnswer(int tid, int status, osip_message_t** answer);
    int SendAnswer(int tid, int status, osip_message_t* answer);

    SipCallManager& Calls() { return calls_; }

private:
    struct Registration {
        ~Registration();
        int rid = 0;
        int cseq = 0;
        int expires = 0;
        osip_message_t* last = nullptr;          // owned copy of the last REGISTER
        osip_message_t* lastResponse = nullptr;  // owned copy of its last final answer
    };

    void OnTransactionEvent(SipTransactionRecord& record, int type,
                            osip_message_t* message) override;
    void OnTransactionEnded(const SipTransactionRecord& record) override;
    void OnRegisterAnswer(SipTransactionRecord& record, int type, osip_message_t* response);
    void OnRequestAnswer(SipTransactionRecord& record, int type, osip_message_t* response);

    void SetTimerPercent(int percent);
    void Run();
    // One turn of whoever holds the poll role: waits for packets at most until the next
    // timer or the limit, then handles them and runs what is due. A waiter gives the rest of
    // its wait as the limit, the stack thread -1 (none).
    void Turn(int limitMs, std::vector<SipPacket>* packets);
    void HandlePacket(const SipPacket& packet);
    // Answers a request the stack refuses by itself, in a server transaction of its own.
    void Refuse(osip_event_t* event, int status, const std::string& unsupported, int connection);

    std::recursive_mutex mutex_;
    SipTransport transport_;
    SipEventQueue events_;
    SipMessageFactory factory_;                                   // guarded by mutex_
    SipCredentials credentials_;                                  // guarded by mutex_
    SipTransactions transactions_;                                // guarded by mutex_
    SipCallManager calls_;                                        // guarded by mutex_
    std::map<int, std::unique_ptr<Registration>> registrations_;  // guarded by mutex_
    int nextRid_ = 1;                                             // guarded by mutex_
    bool initialised_ = false;                                    // guarded by mutex_
    std::atomic<bool> running_{false};
    SipPollRole pollRole_;
    std::vector<SipPacket> waiterPackets_;  // the packets of the waiter that polls
    std::thread thread_;
};

}  // namespace kvsip
