/*
 * Runs SIP client and server transactions on oSIP's state machines while keeping the tables, the
 * timer queue and the clean-up itself. A message or timer becomes an oSIP event in its
 * transaction's queue, Run executes the queue, and the static callbacks carry the results to the
 * transport and the listener. StartClient and Answer run their transaction at once, whereas
 * StartServer and Deliver note its id for a later RunSignalled. After a run Schedule queues the
 * next deadline, which NextTimeoutMs reports and RunDue acts on. Ended records stay in the tables
 * until CollectEnded, so pointers to them outlive the callbacks. Init has to succeed before a
 * transaction can start.
 */
#include "Platform/SipStack/SipTransactions.h"

#include <osip2/osip_fifo.h>
#include <osip2/osip_time.h>
#include <osipparser2/osip_port.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "Platform/SipStack/SipMessageFactory.h"
#include "Platform/SipStack/SipTransport.h"

namespace kvsip {
namespace {

// A server transaction the application never answers is dropped after 64*T1, the time a
// peer's client transaction waits for the answer.
constexpr int kUnansweredMs = 64 * SipTransactions::kT1Ms;
// The least delay, 1 ms, before a transaction whose timer has just fired is looked at again. With
// an expiry of 1,000,000 left unmoved and the clock at 1,000,400, Schedule picks 1,001,400.
constexpr long long kRefireUs = 1000;

// oSIP keeps a timer as its length and its expiry time; a new length moves the expiry with it.
void ScaleTimer(int& length, timeval& expiry, int percent) {
    // A length of zero or less is a timer that is not in use and must stay so.
    if (length <= 0 || percent == 100) return;
    // The product is taken in 64 bits so that a long timer cannot overflow, and the floor of 1 ms
    // keeps a small percentage from turning a timer off.
    int scaled = std::max(1, static_cast<int>(static_cast<long long>(length) * percent / 100));
    // An expiry of -1 or of zero belongs to a timer not yet started: just its length changes.
    if (expiry.tv_sec != -1 && (expiry.tv_sec != 0 || expiry.tv_usec != 0)) {
        // A started timer keeps its starting point. At 50 percent a length of 32000 ms becomes
        // 16000, so the expiry moves 16 seconds earlier.
        long long us = expiry.tv_sec * 1000000LL + expiry.tv_usec + (scaled - length) * 1000LL;
        expiry.tv_sec = us / 1000000;
        expiry.tv_usec = us % 1000000;
    }
    length = scaled;
}

// One number in microseconds, so that expiry times can be compared and added to directly.
long long Us(const timeval& tv) { return tv.tv_sec * 1000000LL + tv.tv_usec; }

// RFC 3261 17.1.3 and 17.2.3: an answer finds our transaction by the branch of its top Via
// and its CSeq method; a request finds the peer's by branch, sent-by and method (an ACK
// the INVITE's). A branch without the RFC 3261 cookie falls back to the older fields.
std::string KeyOf(const osip_message_t* m, bool server) {
    // The first Via in the list is the top one, set by the sender of the request.
    auto* via = static_cast<osip_via_t*>(osip_list_get(&m->vias, 0));
    std::string_view branch = via == nullptr
                                  ? std::string_view()
                                  : SipMessageFactory::ParamView(&via->via_params, "branch");
    std::string_view method =
        m->cseq != nullptr && m->cseq->method != nullptr ? m->cseq->method : "";
    if (server && method == "ACK") method = "INVITE";
    std::string key;
    key.reserve(64);
    // The prefix keeps the two directions apart: a request we send to ourselves has the same
    // branch and method on both sides. A server key looks like "s INVITE z9hG4bKabc host:5060", a
    // client key like "c INVITE z9hG4bKabc".
    key += server ? "s " : "c ";
    key += method;
    key += ' ';
    key += branch;
    if (server && via != nullptr) {
        key += ' ';
        key += via->host != nullptr ? via->host : "";
        key += ':';
        key += via->port != nullptr ? via->port : "";
    }
    // A missing branch compares unequal too, so such a message is told apart by Call-ID, CSeq
    // number and From tag.
    if (branch.compare(0, 7, "z9hG4bK") != 0) {
        key += ' ';
        key += SipMessageFactory::CallId(m);
        key += ' ';
        key += std::to_string(SipMessageFactory::CSeqNumber(m));
        key += ' ';
        if (m->from != nullptr) key += SipMessageFactory::ParamView(&m->from->gen_params, "tag");
    }
    return key;
}

// A running timer: the oSIP event type it raises and its absolute expiry in microseconds.
struct ArmedTimer {
    type_t type;
    long long us;
};

// At most three timers per machine: kept in place, since every run of a transaction looks.
struct ArmedTimerList {
    ArmedTimer items[3];
    int count = 0;
    void push_back(const ArmedTimer& t) { items[count++] = t; }
    const ArmedTimer* begin() const { return items; }
    const ArmedTimer* end() const { return items + count; }
};

// The timers oSIP's machine of the transaction waits on in its state, as its own timer
// checks see them.
ArmedTimerList ArmedTimers(const osip_transaction_t* tr) {
    ArmedTimerList armed;
    auto add = [&armed](bool active, type_t type, const timeval& start) {
        // oSIP marks a timer that is not set with -1 seconds.
        if (active && start.tv_sec != -1) armed.push_back({type, Us(start)});
    };
    state_t s = tr->state;
    if (tr->ctx_type == ICT && tr->ict_context != nullptr) {
        const osip_ict_t* c = tr->ict_context;
        add(s == ICT_CALLING, TIMEOUT_A, c->timer_a_start);
        add(s == ICT_CALLING, TIMEOUT_B, c->timer_b_start);
        add(s == ICT_COMPLETED, TIMEOUT_D, c->timer_d_start);
    } else if (tr->ctx_type == NICT && tr->nict_context != nullptr) {
        const osip_nict_t* c = tr->nict_context;
        // Timers E and F run on through provisional answers, unlike A and B, which count just
        // while the INVITE has had no answer.
        bool waiting = s == NICT_TRYING || s == NICT_PROCEEDING;
        add(waiting, TIMEOUT_E, c->timer_e_start);
        add(waiting, TIMEOUT_F, c->timer_f_start);
        add(s == NICT_COMPLETED, TIMEOUT_K, c->timer_k_start);
    } else if (tr->ctx_type == IST && tr->ist_context != nullptr) {
        const osip_ist_t* c = tr->ist_context;
        add(s == IST_COMPLETED, TIMEOUT_G, c->timer_g_start);
        add(s == IST_COMPLETED, TIMEOUT_H, c->timer_h_start);
        add(s == IST_CONFIRMED, TIMEOUT_I, c->timer_i_start);
    } else if (tr->ctx_type == NIST && tr->nist_context != nullptr) {
        add(s == NIST_COMPLETED, TIMEOUT_J, tr->nist_context->timer_j_start);
    }
    return armed;
}

}  // namespace

// Relies on the order of oSIP's enum, where the code for a repeated 2xx lies inside the range and
// has to be taken out, so that a repeat does not count as a new answer.
bool SipTransactions::IsAnswerEvent(int type) {
    return (type >= OSIP_ICT_STATUS_1XX_RECEIVED && type <= OSIP_ICT_STATUS_6XX_RECEIVED &&
            type != OSIP_ICT_STATUS_2XX_RECEIVED_AGAIN) ||
           (type >= OSIP_NICT_STATUS_1XX_RECEIVED && type <= OSIP_NICT_STATUS_6XX_RECEIVED &&
            type != OSIP_NICT_STATUS_2XX_RECEIVED_AGAIN);
}

bool SipTransactions::IsTimeoutEvent(int type) {
    return type == OSIP_ICT_STATUS_TIMEOUT || type == OSIP_NICT_STATUS_TIMEOUT;
}

// An ACK is not counted: oSIP reports it under an IST type of its own, outside both tests.
bool SipTransactions::IsRequestEvent(int type) {
    return type == OSIP_IST_INVITE_RECEIVED ||
           (type >= OSIP_NIST_REGISTER_RECEIVED && type <= OSIP_NIST_UNKNOWN_REQUEST_RECEIVED);
}

// Keeps references, so the transport and the listener must outlive this object. oSIP itself is
// started by Init.
SipTransactions::SipTransactions(SipTransport& transport, SipTransactionListener& listener)
    : transport_(transport), listener_(listener) {}

// The transactions point into the oSIP instance, so they are freed before it is released.
SipTransactions::~SipTransactions() {
    Clear();
    if (osip_ != nullptr) osip_release(osip_);
}

// A second call after a success changes nothing. A null osip_ is the mark of "not started" that
// StartClient, StartServer and Deliver test, hence its reset on failure.
int SipTransactions::Init() {
    if (osip_ != nullptr) return OSIP_SUCCESS;
    int r = osip_init(&osip_);
    if (r != 0) {
        osip_ = nullptr;
        return r;
    }
    // The callbacks are static functions: they find their way back to this object through the
    // application context.
    osip_set_application_context(osip_, this);
    osip_set_cb_send_message(osip_, &SipTransactions::SendMessage);
    // One handler serves the whole range of types, as oSIP passes the type along with the call.
    for (int type = 0; type < OSIP_MESSAGE_CALLBACK_COUNT; ++type) {
        osip_set_message_callback(osip_, type, &SipTransactions::MessageEvent);
    }
    for (int type = 0; type < OSIP_KILL_CALLBACK_COUNT; ++type) {
        osip_set_kill_transaction_callback(osip_, type, &SipTransactions::KillEvent);
    }
    for (int type = 0; type < OSIP_TRANSPORT_ERROR_CALLBACK_COUNT; ++type) {
        osip_set_transport_error_callback(osip_, type, &SipTransactions::TransportError);
    }
    return OSIP_SUCCESS;
}

// Same rule and floor as ScaleTimer: 500 ms at 25 percent gives 125 ms.
int SipTransactions::ScaledMs(int ms) const {
    return std::max(1, static_cast<int>(static_cast<long long>(ms) * percent_ / 100));
}

// Null for a transaction that Adopt has not linked to its record yet, which is why the callbacks
// test the result.
SipTransactionRecord* SipTransactions::RecordOf(osip_transaction_t* tr) {
    return tr == nullptr ? nullptr
                         : static_cast<SipTransactionRecord*>(osip_transaction_get_reserved1(tr));
}

// Takes over a new oSIP transaction: gives it an id, a lookup key and a record, and links the two.
// It comes before the first event is executed, so the callbacks find the record and the machine
// starts with scaled timers.
SipTransactionRecord* SipTransactions::Adopt(osip_transaction_t* tr, SipTransactionKind kind,
                                             bool server, const osip_message_t* request) {
    // The machines run from our own tables: oSIP's lists, which it walks, stay empty.
    osip_remove_transaction(osip_, tr);
    auto record = std::make_unique<SipTransactionRecord>();
    record->tid = nextTid_++;
    record->kind = kind;
    record->server = server;
    record->tr = tr;
    if (server) record->localTag = SipMessageFactory::RandomHex(10);
    record->key = KeyOf(request, server);
    if (server) record->dropAtUs = NowUs() + ScaledMs(kUnansweredMs) * 1000LL;
    // The bare pointer stays good when the unique_ptr moves into the table, since the record
    // itself does not move.
    osip_transaction_set_reserved1(tr, record.get());
    ScaleTimers(tr);
    SipTransactionRecord* raw = record.get();
    keys_.emplace(raw->key, raw->tid);
    records_[raw->tid] = std::move(record);
    return raw;
}

// A transaction has the context of its own machine and null for the others. To be run once per
// transaction: a second pass at 50 percent would leave a quarter of the length.
void SipTransactions::ScaleTimers(osip_transaction_t* tr) const {
    if (tr->ict_context != nullptr) {
        osip_ict_t* c = tr->ict_context;
        ScaleTimer(c->timer_a_length, c->timer_a_start, percent_);
        ScaleTimer(c->timer_b_length, c->timer_b_start, percent_);
        ScaleTimer(c->timer_d_length, c->timer_d_start, percent_);
    }
    if (tr->nict_context != nullptr) {
        osip_nict_t* c = tr->nict_context;
        ScaleTimer(c->timer_e_length, c->timer_e_start, percent_);
        ScaleTimer(c->timer_f_length, c->timer_f_start, percent_);
        ScaleTimer(c->timer_k_length, c->timer_k_start, percent_);
    }
    if (tr->ist_context != nullptr) {
        osip_ist_t* c = tr->ist_context;
        ScaleTimer(c->timer_g_length, c->timer_g_start, percent_);
        ScaleTimer(c->timer_h_length, c->timer_h_start, percent_);
        ScaleTimer(c->timer_i_length, c->timer_i_start, percent_);
    }
    if (tr->nist_context != nullptr) {
        osip_nist_t* c = tr->nist_context;
        ScaleTimer(c->timer_j_length, c->timer_j_start, percent_);
    }
}

// Takes ownership of the request and frees it on failure. The transaction runs before this
// returns, so the listener may already have been called for it, for instance because the send
// failed.
SipTransactionRecord* SipTransactions::StartClient(osip_message_t* request,
                                                   SipTransactionKind kind) {
    if (osip_ == nullptr || request == nullptr) {
        osip_message_free(request);
        return nullptr;
    }
    bool invite = kind == SipTransactionKind::kInvite;
    osip_transaction_t* tr = nullptr;
    if (osip_transaction_init(&tr, invite ? ICT : NICT, osip_, request) != 0) {
        osip_message_free(request);
        return nullptr;
    }
    // The key is read from the request before the event that carries it is executed.
    SipTransactionRecord* record = Adopt(tr, kind, false, request);
    osip_event_t* event = osip_new_outgoing_sipmessage(request);
    event->transactionid = tr->transactionid;
    osip_transaction_add_event(tr, event);
    Run(*record);
    return record;
}

// Takes ownership of the event, also on failure. The event is queued but not run, so the caller
// has the record in hand before the listener hears of the request.
SipTransactionRecord* SipTransactions::StartServer(osip_event_t* event, SipTransactionKind kind,
                                                   int connection) {
    osip_transaction_t* tr = osip_ == nullptr ? nullptr : osip_create_transaction(osip_, event);
    if (tr == nullptr) {
        osip_event_free(event);
        return nullptr;
    }
    SipTransactionRecord* record = Adopt(tr, kind, true, event->sip);
    record->connection = connection;
    osip_transaction_add_event(tr, event);
    signalled_.push_back(record->tid);
    // Puts the drop time of an unanswered request in the timer queue without waiting for the first
    // run.
    Schedule(*record, false);
    return record;
}

// Hands a received message to the transaction it belongs to. True means the event was taken over;
// on false it still belongs to the caller.
bool SipTransactions::Deliver(osip_event_t* event) {
    if (osip_ == nullptr || event == nullptr || event->sip == nullptr) return false;
    // oSIP leaves the status code of a request at 0.
    bool request = event->sip->status_code == 0;
    std::string keyText = KeyOf(event->sip, request);
    auto key = keys_.find(keyText);
    if (key != keys_.end()) {
        SipTransactionRecord* record = Find(key->second);
        if (record != nullptr && !record->ended) {
            osip_transaction_add_event(record->tr, event);
            // The id is noted rather than the pointer: RunSignalled looks it up again and skips a
            // record removed in between.
            signalled_.push_back(record->tid);
            return true;
        }
    }
    // An answer without a live transaction is refused here; a request may still match an answer
    // kept by Retire.
    if (!request) return false;
    SipKeptAnswers::Answer done;
    if (!kept_.Find(keyText, &done)) return false;
    // RFC 3261 17.2.2: a repeated request gets the final answer again.
    transport_.Send(std::string(done.host), done.port, std::string(done.data), 0);
    osip_event_free(event);
    return true;
}

// Swaps a completed non-INVITE server transaction for the bare bytes of its answer, kept for the
// length of Timer J, so that the record can go early. With 32000 ms the answer is held for 32
// seconds, and Deliver repeats it from there. Needs a NIST context, which Run checks.
void SipTransactions::Retire(SipTransactionRecord& record) {
    const osip_nist_t* c = record.tr->nist_context;
    auto key = keys_.find(record.key);
    if (key != keys_.end() && key->second == record.tid) keys_.erase(key);
    kept_.Keep(record.key, record.lastSent, record.lastHost, record.lastPort,
               NowUs() + c->timer_j_length * 1000LL);
    // The record has no key of its own from now on.
    record.key.clear();
    MarkEnded(record);
}

// Takes ownership of the response on every path. Provisional answers may follow one another, but
// after a final one further answers get OSIP_WRONG_STATE.
int SipTransactions::Answer(SipTransactionRecord& record, osip_message_t* response) {
    if (!record.server || response == nullptr) {
        osip_message_free(response);
        return OSIP_BADPARAMETER;
    }
    if (record.finalSent) {
        osip_message_free(response);
        return OSIP_WRONG_STATE;
    }
    // Set before the run, so that a callback that tries to answer again is turned away. It also
    // takes the drop time out of Schedule and RunDue. A 180 leaves it unset, a 200 sets it.
    if (osip_message_get_status_code(response) >= 200) record.finalSent = true;
    osip_event_t* event = osip_new_outgoing_sipmessage(response);
    event->transactionid = record.tr->transactionid;
    osip_transaction_add_event(record.tr, event);
    Run(record);
    return OSIP_SUCCESS;
}

SipTransactionRecord* SipTransactions::Find(int tid) {
    auto it = records_.find(tid);
    return it == records_.end() ? nullptr : it->second.get();
}

// Ends the wait of the client transactions aimed at a destination that refuses packets, by
// reporting a timeout at once instead of letting the timers run out.
void SipTransactions::Refused(const std::string& ip, int port) {
    // Collected first and reported afterwards, because the listener may start a new transaction
    // and so change records_ during the walk.
    std::vector<SipTransactionRecord*> refused;
    for (auto& entry : records_) {
        SipTransactionRecord& record = *entry.second;
        const osip_transaction_t* tr = record.tr;
        if (record.server || record.gaveUp || tr == nullptr) continue;
        const char* host = nullptr;
        int to = 0;
        if (tr->ctx_type == NICT && tr->nict_context != nullptr) {
            host = tr->nict_context->destination;
            to = tr->nict_context->port;
        } else if (tr->ctx_type == ICT && tr->ict_context != nullptr) {
            host = tr->ict_context->destination;
            to = tr->ict_context->port;
        }
        if (host != nullptr && ip == host && port == to) refused.push_back(&record);
    }
    for (SipTransactionRecord* record : refused) {
        // Marked before the report, so that the machine's own timeout, coming later, is swallowed
        // by MessageEvent.
        record->gaveUp = true;
        listener_.OnTransactionEvent(
            *record, record->tr->ctx_type == ICT ? OSIP_ICT_STATUS_TIMEOUT : OSIP_NICT_STATUS_TIMEOUT,
            nullptr);
    }
}

// Executes the queued events, then draws the consequences of the new state: retire, end,
// reschedule, wake the poller. justFired says that a timer event was among those queued.
void SipTransactions::Run(SipTransactionRecord& record, bool justFired) {
    // A callback that adds an event to the transaction being run leaves it to this loop.
    if (record.running) return;
    record.running = true;
    while (auto* event = static_cast<osip_event_t*>(osip_fifo_tryget(record.tr->transactionff))) {
        osip_transaction_execute(record.tr, event);
    }
    record.running = false;
    const osip_transaction_t* tr = record.tr;
    // Retiring needs an answer that was handed to the transport and a Timer J with a length;
    // otherwise the machine ends the transaction itself.
    if (tr->ctx_type == NIST && tr->state == NIST_COMPLETED && tr->nist_context != nullptr &&
        tr->nist_context->timer_j_length > 0 && !record.lastSent.empty() && !record.ended) {
        Retire(record);
    }
    // Our answered request waits Timer K only to swallow repeats of its answer, which find
    // no transaction and are dropped as strays all the same.
    if (tr->ctx_type == NICT && tr->state == NICT_COMPLETED) MarkEnded(record);
    Schedule(record, justFired);
    // A call's transaction ended while the poller waits: it frees it and the call
    // hears of it. Others wait for the thread's next turn (the next packet or timer).
    bool ofCall =
        record.kind == SipTransactionKind::kInvite || record.kind == SipTransactionKind::kInCall;
    if (record.ended && ofCall && waitingUntilUs_ != LLONG_MIN) transport_.Wake();
}

// The lists are swapped so that signals raised by the runs wait for the next call and do not
// disturb the loop. An id listed twice finds an empty queue the second time. Must not be called
// from within a callback, as the nested call would empty the list being walked.
void SipTransactions::RunSignalled() {
    runList_.swap(signalled_);
    for (int tid : runList_) {
        if (SipTransactionRecord* record = Find(tid)) Run(*record);
    }
    runList_.clear();
}

// Read from oSIP's clock, so that the result compares with the expiry times oSIP stores.
long long SipTransactions::NowUs() {
    timeval now;
    osip_gettimeofday(&now, nullptr);
    return now.tv_sec * 1000000LL + now.tv_usec;
}

// Finds the earliest deadline of the record and queues it; 0 means none. Old queue entries are
// left where they are: when 900 gives way to 700, both are queued, but dueUs is 700, so the entry
// for 900 is later passed over as stale.
void SipTransactions::Schedule(SipTransactionRecord& record, bool justFired) {
    long long want = 0;
    if (!record.ended) {
        for (const ArmedTimer& t : ArmedTimers(record.tr)) {
            if (want == 0 || t.us < want) want = t.us;
        }
        if (record.server && !record.finalSent && (want == 0 || record.dropAtUs < want)) {
            want = record.dropAtUs;
        }
    }
    // A timer that its event did not move waits a little rather than spin.
    if (want != 0 && justFired) want = std::max(want, NowUs() + kRefireUs);
    // An unchanged deadline already has its entry, and a second one would do nothing but fill the
    // queue.
    if (want == record.dueUs) return;
    record.dueUs = want;
    if (want == 0) return;
    due_.push({want, record.tid});
    // A poller sleeping until 5,000,000 has to be woken for a deadline of 3,000,000. While
    // waitingUntilUs_ is LLONG_MIN no deadline is smaller, so no wake is sent.
    if (want < waitingUntilUs_) transport_.Wake();
}

// Does the work of oSIP's own timer checks, which walk the lists that Adopt keeps empty. The
// events are queued here and executed by Run.
bool SipTransactions::FireTimers(SipTransactionRecord& record, long long now) {
    bool fired = false;
    for (const ArmedTimer& t : ArmedTimers(record.tr)) {
        if (t.us > now) continue;
        // Comes from oSIP's allocator because oSIP frees the event once it is executed.
        auto* event = static_cast<osip_event_t*>(osip_malloc(sizeof(osip_event_t)));
        if (event == nullptr) continue;
        event->type = t.type;
        event->transactionid = record.tr->transactionid;
        event->sip = nullptr;
        osip_transaction_add_event(record.tr, event);
        fired = true;
    }
    return fired;
}

// Handles the deadlines reached by the time read here. A timer that has just fired is rearmed at
// least 1 ms after the clock's current time, so this loop does not pick it up again.
void SipTransactions::RunDue() {
    long long now = NowUs();
    kept_.Expire(now);
    while (!due_.empty() && due_.top().us <= now) {
        Due due = due_.top();
        due_.pop();
        SipTransactionRecord* record = Find(due.tid);
        if (record == nullptr || record->dueUs != due.us) continue;  // stale entry
        // The entry is off the queue, so the field must be cleared: with the old value in place
        // Schedule would take an equal deadline for one already queued.
        record->dueUs = 0;
        // Too late for an answer: the record is ended without running its machine.
        if (record->server && !record->finalSent && record->dropAtUs <= now) {
            MarkEnded(*record);
            continue;
        }
        // The timer events are queued while the argument is worked out, so Run finds them.
        Run(*record, FireTimers(*record, now));
    }
}

// The wait for the poller: -1 when nothing is pending, 0 when something is overdue. Stale entries
// are cleared from the top first, as they would cause a wake for nothing.
int SipTransactions::NextTimeoutMs() {
    while (!due_.empty()) {
        const Due& due = due_.top();
        SipTransactionRecord* record = Find(due.tid);
        if (record != nullptr && record->dueUs == due.us) break;
        due_.pop();
    }
    long long next = due_.empty() ? 0 : due_.top().us;
    if (kept_.Size() != 0) {
        // Kept answers go in batches: one kept a little past its time costs nothing, a turn
        // of the poller for each would cost one wake per request.
        long long expiry = kept_.OldestUntilUs() + ScaledMs(kT1Ms) * 1000LL;
        if (next == 0 || expiry < next) next = expiry;
    }
    if (next == 0) return -1;
    long long us = next - NowUs();
    // Rounded up, so the poller does not wake just before the deadline and go round twice: 1,200
    // microseconds become 2 ms.
    return static_cast<int>(std::clamp<long long>((us + 999) / 1000, 0, INT_MAX));
}

// Just notes the end, since the callers may be in the middle of running the transaction. The flag
// keeps an id from being listed twice.
void SipTransactions::MarkEnded(SipTransactionRecord& record) {
    if (record.ended) return;
    record.ended = true;
    ended_.push_back(record.tid);
}

// Frees what MarkEnded noted. The listener may end further transactions while it is told, so the
// list is swapped out and the loop repeats until none are left. Must not be called while a
// transaction is running, as that one could be freed under Run.
void SipTransactions::CollectEnded() {
    while (!ended_.empty()) {
        std::vector<int> ended;
        ended.swap(ended_);
        for (int tid : ended) Remove(tid);
    }
}

void SipTransactions::Remove(int tid) {
    auto it = records_.find(tid);
    if (it == records_.end()) return;
    // Taken out of the tables before the listener is told, so Find no longer returns it, while the
    // record and its oSIP transaction remain usable during the call.
    std::unique_ptr<SipTransactionRecord> record = std::move(it->second);
    records_.erase(it);
    auto key = keys_.find(record->key);
    // The key may by now stand for another record, whose entry has to stay.
    if (key != keys_.end() && key->second == tid) keys_.erase(key);
    listener_.OnTransactionEnded(*record);
    osip_transaction_free2(record->tr);
}

// Drops everything without telling the listener. The oSIP transactions go first, because the
// records hold the pointers to them. nextTid_ runs on, so an old id does not come to mean a new
// transaction.
void SipTransactions::Clear() {
    for (auto& entry : records_) osip_transaction_free2(entry.second->tr);
    records_.clear();
    keys_.clear();
    due_ = {};
    kept_.Clear();
    signalled_.clear();
    ended_.clear();
}

// Called by oSIP to put a message on the wire. A negative result makes oSIP report a transport
// error.
int SipTransactions::SendMessage(osip_transaction_t* tr, osip_message_t* message, char* host,
                                 int port, int /*socket*/) {
    if (tr == nullptr || message == nullptr || host == nullptr) return -1;
    auto* self = static_cast<SipTransactions*>(
        osip_get_application_context(static_cast<osip_t*>(tr->config)));
    SipTransactionRecord* record = RecordOf(tr);
    if (self == nullptr) return -1;
    char* text = nullptr;
    size_t length = 0;
    // oSIP caches the text of a message; without this, header changes made since then would be
    // missing from what is sent.
    osip_message_force_update(message);
    if (osip_message_to_str(message, &text, &length) != 0 || text == nullptr) return -1;
    std::string data(text, length);
    osip_free(text);
    int connection = record != nullptr ? record->connection : 0;
    int status = message->status_code;
    // A request has status 0 and does not count here: it takes a 2xx sent over a known connection
    // to mark that connection.
    if (connection != 0 && status >= 200 && status < 300) self->transport_.MarkSession(connection);
    int sent = self->transport_.Send(host, port, data, connection);
    // The exact bytes and destination are saved for Retire. This follows the send because data is
    // moved away.
    if (record != nullptr && record->server) {
        record->lastSent = std::move(data);
        record->lastHost = host;
        record->lastPort = port;
    }
    return sent;
}

// Passes what the machines report on to the listener. A timeout goes through once per transaction,
// whether it came from the machine's timer, Refused or TransportError.
void SipTransactions::MessageEvent(int type, osip_transaction_t* tr, osip_message_t* message) {
    SipTransactionRecord* record = RecordOf(tr);
    if (record == nullptr) return;
    auto* self = static_cast<SipTransactions*>(
        osip_get_application_context(static_cast<osip_t*>(tr->config)));
    if (IsTimeoutEvent(type)) {
        if (record->gaveUp) return;
        record->gaveUp = true;
    }
    self->listener_.OnTransactionEvent(*record, type, message);
}

// oSIP calls this while it is still executing the transaction, so it is marked here and freed
// later by CollectEnded.
void SipTransactions::KillEvent(int /*type*/, osip_transaction_t* tr) {
    SipTransactionRecord* record = RecordOf(tr);
    if (record == nullptr) return;
    auto* self = static_cast<SipTransactions*>(
        osip_get_application_context(static_cast<osip_t*>(tr->config)));
    self->MarkEnded(*record);
}

// Reports a failed send of a client transaction as its timeout, so the listener has one kind of
// failure to handle. Server transactions are left to their timers and drop time.
void SipTransactions::TransportError(int type, osip_transaction_t* tr, int /*error*/) {
    SipTransactionRecord* record = RecordOf(tr);
    if (record == nullptr || record->server || record->gaveUp) return;
    auto* self = static_cast<SipTransactions*>(
        osip_get_application_context(static_cast<osip_t*>(tr->config)));
    record->gaveUp = true;
    int timeout =
        type == OSIP_ICT_TRANSPORT_ERROR ? OSIP_ICT_STATUS_TIMEOUT : OSIP_NICT_STATUS_TIMEOUT;
    self->listener_.OnTransactionEvent(*record, timeout, nullptr);
}

}  // namespace kvsip
