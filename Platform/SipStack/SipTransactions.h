#pragma once
// oSIP's four transaction machines for one stack context, with our transaction ids, the
// timer scale and the socket of each server transaction. A message finds its transaction by
// branch and method in a hash, the timers wait in one queue ordered by deadline, and only
// the transactions that got an event or whose timer is due run: the cost of a message does
// not grow with the transactions alive. Every call is made under the context lock; the
// listener is called back from inside the runs.

// oSIP's headers use timeval and time_t without including their headers.
// clang-format off
#include <sys/time.h>
#include <ctime>
#include <osip2/osip.h>
// clang-format on

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/SipStack/SipKeptAnswers.h"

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
    int connection = 0;            // the TCP connection a server transaction's request came on
    bool finalSent = false;        // a server transaction has sent its final answer
    bool gaveUp = false;           // a client transaction's failure has been reported
    bool answeredByStack = false;  // a request the stack refused itself: nothing is reported
    std::string localTag;          // the To tag of a server transaction's answers
    std::string key;               // where the hash finds it
    long long dropAtUs = 0;        // a server transaction unanswered by then is dropped
    long long dueUs = 0;           // its entry in the deadline queue; 0 for none
    bool running = false;          // its events are being run
    bool ended = false;            // oSIP has ended it; freed at the next collection
    std::string lastSent;          // a server transaction's last answer as sent, and where to
    std::string lastHost;
    int lastPort = 0;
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

    // Takes the request in every case and sends it at once; null when the transaction
    // cannot be made.
    SipTransactionRecord* StartClient(osip_message_t* request, SipTransactionKind kind);
    // Takes the event in every case; the request runs at the next RunSignalled, so that the
    // caller can fill the record first.
    SipTransactionRecord* StartServer(osip_event_t* event, SipTransactionKind kind, int connection);
    // True when an existing transaction took the incoming event (it is consumed then, and
    // runs at the next RunSignalled).
    bool Deliver(osip_event_t* event);
    // Sends an answer in the server transaction at once; takes the response.
    int Answer(SipTransactionRecord& record, osip_message_t* response);
    SipTransactionRecord* Find(int tid);
    // The host at ip:port refused what we sent it: our requests there that are still waiting
    // give up now, as when they time out.
    void Refused(const std::string& ip, int port);

    // Runs the transactions that got an event.
    void RunSignalled();
    // Runs the timers that are due; drops server transactions that got no final answer
    // within 64*T1, so that a request the application never answers does not stay.
    void RunDue();
    // Until the next deadline; -1 when none.
    int NextTimeoutMs();
    // The poller waits until then (LLONG_MIN while it works): an earlier deadline made
    // by another thread wakes it.
    void SetWaitingUntil(long long us) { waitingUntilUs_ = us; }
    // Frees the transactions that ended.
    void CollectEnded();
    bool HasEnded() const { return !ended_.empty(); }
    void Clear();

    // The clock of oSIP's timers, in microseconds.
    static long long NowUs();

private:
    static int SendMessage(osip_transaction_t* tr, osip_message_t* message, char* host, int port,
                           int socket);
    static void MessageEvent(int type, osip_transaction_t* tr, osip_message_t* message);
    static void KillEvent(int type, osip_transaction_t* tr);
    static void TransportError(int type, osip_transaction_t* tr, int error);
    static SipTransactionRecord* RecordOf(osip_transaction_t* tr);

    struct Due {
        long long us;
        int tid;
        bool operator>(const Due& other) const { return us > other.us; }
    };

    SipTransactionRecord* Adopt(osip_transaction_t* tr, SipTransactionKind kind, bool server,
                                const osip_message_t* request);
    void ScaleTimers(osip_transaction_t* tr) const;
    void Run(SipTransactionRecord& record, bool justFired = false);
    void Retire(SipTransactionRecord& record);
    void MarkEnded(SipTransactionRecord& record);
    void Schedule(SipTransactionRecord& record, bool justFired);
    // Queues the events of the timers of the transaction that are due; false when none is.
    bool FireTimers(SipTransactionRecord& record, long long now);
    void Remove(int tid);

    SipTransport& transport_;
    SipTransactionListener& listener_;
    osip_t* osip_ = nullptr;
    int percent_ = 100;
    int nextTid_ = 1;
    long long waitingUntilUs_ = LLONG_MIN;
    std::unordered_map<int, std::unique_ptr<SipTransactionRecord>> records_;
    std::unordered_map<std::string, int> keys_;                          // branch and method to tid
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> due_;  // stale entries skipped
    // An answered non-INVITE server transaction over UDP waits 64*T1 for repeats of its
    // request (Timer J) and only sends its answer again then: it waits as that answer alone,
    // not as a whole oSIP transaction.
    SipKeptAnswers kept_;
    std::vector<int> signalled_;  // got an event, not run yet
    std::vector<int> runList_;    // those being run; kept for its storage
    std::vector<int> ended_;      // killed by oSIP, freed at the next collection
};

}  // namespace kvsip
