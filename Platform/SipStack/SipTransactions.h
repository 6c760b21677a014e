#pragma once
// oSIP's four transaction machines for one stack context, with our transaction ids, the
// timer scale and the socket of each server transaction. Every call is made under the
// context lock; the listener is called back from inside Execute.

// oSIP's headers use timeval and time_t without including their headers.
// clang-format off
#include <sys/time.h>
#include <ctime>
#include <osip2/osip.h>
// clang-format on

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvsip {

class SipTransport;

enum class SipTransactionKind { kRegister, kOutOfDialog, kInvite, kInCall };

struct SipTransactionRecord {
    int tid = 0;
    SipTransactionKind kind = SipTransactionKind::kOutOfDialog;
    bool server = false;
    osip_transaction_t* tr = nullptr;
    int rid = 0;
    int cid = 0;
    int did = 0;
    int connection = 0;      // the TCP connection a server transaction's request came on
    bool finalSent = false;  // a server transaction has sent its final answer
    bool gaveUp = false;     // a client transaction's failure has been reported
    std::string localTag;    // the To tag of a server transaction's answers
    std::chrono::steady_clock::time_point born;
};

class SipTransactionListener {
public:
    virtual ~SipTransactionListener() = default;
    // type is one of oSIP's osip_message_callback_type_t; a transport error of a client
    // transaction arrives as its time-out (no message).
    virtual void OnTransactionEvent(SipTransactionRecord& record, int type,
                                    osip_message_t* message) = 0;
    // The transaction is gone after this call.
    virtual void OnTransactionEnded(const SipTransactionRecord& record) = 0;
};

class SipTransactions {
public:
    // RFC 3261 timer values before the timer scale.
    static constexpr int kT1Ms = 500;
    static constexpr int kT2Ms = 4000;

    SipTransactions(SipTransport& transport, SipTransactionListener& listener);
    ~SipTransactions();
    SipTransactions(const SipTransactions&) = delete;
    SipTransactions& operator=(const SipTransactions&) = delete;

    // Kinds of oSIP message callbacks.
    static bool IsAnswerEvent(int type);   // a first final or provisional answer to our request
    static bool IsTimeoutEvent(int type);  // our request got no answer (or could not go out)
    static bool IsRequestEvent(int type);  // a new request of the peer

    int Init();
    void SetTimerPercent(int percent) { percent_ = percent; }
    int TimerPercent() const { return percent_; }
    // A protocol time (T1 and its multiples) after the timer scale.
    int ScaledMs(int ms) const;

    // Takes the request in every case; null when the transaction cannot be made.
    SipTransactionRecord* StartClient(osip_message_t* request, SipTransactionKind kind);
    // Takes the event in every case.
    SipTransactionRecord* StartServer(osip_event_t* event, SipTransactionKind kind, int connection);
    // True when an existing transaction took the incoming event (it is consumed then).
    bool Deliver(osip_event_t* event);
    // Sends an answer in the server transaction; takes the response.
    int Answer(SipTransactionRecord& record, osip_message_t* response);
    SipTransactionRecord* Find(int tid);

    // Runs the machines and their timers, then frees the transactions that ended.
    void Execute();
    int NextTimeoutMs();
    // Server transactions that got no final answer within the age are dropped, so that a
    // request the application never answers does not stay for ever.
    void DropUnanswered(std::chrono::milliseconds age);
    void Clear();

private:
    static int SendMessage(osip_transaction_t* tr, osip_message_t* message, char* host, int port,
                           int socket);
    static void MessageEvent(int type, osip_transaction_t* tr, osip_message_t* message);
    static void KillEvent(int type, osip_transaction_t* tr);
    static void TransportError(int type, osip_transaction_t* tr, int error);
    static SipTransactionRecord* RecordOf(osip_transaction_t* tr);

    SipTransactionRecord* Adopt(osip_transaction_t* tr, SipTransactionKind kind, bool server);
    void ScaleTimers(osip_transaction_t* tr) const;
    void Remove(int tid);

    SipTransport& transport_;
    SipTransactionListener& listener_;
    osip_t* osip_ = nullptr;
    int percent_ = 100;
    int nextTid_ = 1;
    std::map<int, std::unique_ptr<SipTransactionRecord>> records_;
    std::vector<int> ended_;  // killed by oSIP during Execute, freed after it
};

}  // namespace kvsip
