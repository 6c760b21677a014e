#include "Platform/SipStack/SipTransactions.h"

#include <algorithm>
#include <string>

#include "Platform/SipStack/SipMessageFactory.h"
#include "Platform/SipStack/SipTransport.h"

namespace kvsip {
namespace {

// The longest the stack thread sleeps when no timer is due, so that it notices a stop.
constexpr int kMaxWaitMs = 200;

// oSIP keeps a timer as its length and its expiry time; a new length moves the expiry with it.
void ScaleTimer(int& length, timeval& expiry, int percent) {
    if (length <= 0 || percent == 100) return;
    int scaled = std::max(1, static_cast<int>(static_cast<long long>(length) * percent / 100));
    if (expiry.tv_sec != -1 && (expiry.tv_sec != 0 || expiry.tv_usec != 0)) {
        long long us = expiry.tv_sec * 1000000LL + expiry.tv_usec + (scaled - length) * 1000LL;
        expiry.tv_sec = us / 1000000;
        expiry.tv_usec = us % 1000000;
    }
    length = scaled;
}

}  // namespace

bool SipTransactions::IsAnswerEvent(int type) {
    return (type >= OSIP_ICT_STATUS_1XX_RECEIVED && type <= OSIP_ICT_STATUS_6XX_RECEIVED &&
            type != OSIP_ICT_STATUS_2XX_RECEIVED_AGAIN) ||
           (type >= OSIP_NICT_STATUS_1XX_RECEIVED && type <= OSIP_NICT_STATUS_6XX_RECEIVED &&
            type != OSIP_NICT_STATUS_2XX_RECEIVED_AGAIN);
}

bool SipTransactions::IsTimeoutEvent(int type) {
    return type == OSIP_ICT_STATUS_TIMEOUT || type == OSIP_NICT_STATUS_TIMEOUT;
}

bool SipTransactions::IsRequestEvent(int type) {
    return type == OSIP_IST_INVITE_RECEIVED ||
           (type >= OSIP_NIST_REGISTER_RECEIVED && type <= OSIP_NIST_UNKNOWN_REQUEST_RECEIVED);
}

SipTransactions::SipTransactions(SipTransport& transport, SipTransactionListener& listener)
    : transport_(transport), listener_(listener) {}

SipTransactions::~SipTransactions() {
    Clear();
    if (osip_ != nullptr) osip_release(osip_);
}

int SipTransactions::Init() {
    if (osip_ != nullptr) return OSIP_SUCCESS;
    int r = osip_init(&osip_);
    if (r != 0) {
        osip_ = nullptr;
        return r;
    }
    osip_set_application_context(osip_, this);
    osip_set_cb_send_message(osip_, &SipTransactions::SendMessage);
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

int SipTransactions::ScaledMs(int ms) const {
    return std::max(1, static_cast<int>(static_cast<long long>(ms) * percent_ / 100));
}

SipTransactionRecord* SipTransactions::RecordOf(osip_transaction_t* tr) {
    return tr == nullptr ? nullptr
                         : static_cast<SipTransactionRecord*>(osip_transaction_get_reserved1(tr));
}

SipTransactionRecord* SipTransactions::Adopt(osip_transaction_t* tr, SipTransactionKind kind,
                                             bool server) {
    auto record = std::make_unique<SipTransactionRecord>();
    record->tid = nextTid_++;
    record->kind = kind;
    record->server = server;
    record->tr = tr;
    record->born = std::chrono::steady_clock::now();
    record->localTag = SipMessageFactory::RandomHex(10);
    osip_transaction_set_reserved1(tr, record.get());
    ScaleTimers(tr);
    SipTransactionRecord* raw = record.get();
    records_[raw->tid] = std::move(record);
    return raw;
}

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
    SipTransactionRecord* record = Adopt(tr, kind, false);
    osip_event_t* event = osip_new_outgoing_sipmessage(request);
    event->transactionid = tr->transactionid;
    osip_transaction_add_event(tr, event);
    transport_.Wake();
    return record;
}

SipTransactionRecord* SipTransactions::StartServer(osip_event_t* event, SipTransactionKind kind,
                                                   int connection) {
    osip_transaction_t* tr = osip_ == nullptr ? nullptr : osip_create_transaction(osip_, event);
    if (tr == nullptr) {
        osip_event_free(event);
        return nullptr;
    }
    SipTransactionRecord* record = Adopt(tr, kind, true);
    record->connection = connection;
    osip_transaction_add_event(tr, event);
    return record;
}

bool SipTransactions::Deliver(osip_event_t* event) {
    return osip_ != nullptr && osip_find_transaction_and_add_event(osip_, event) == 0;
}

int SipTransactions::Answer(SipTransactionRecord& record, osip_message_t* response) {
    if (!record.server || response == nullptr) {
        osip_message_free(response);
        return OSIP_BADPARAMETER;
    }
    if (record.finalSent) {
        osip_message_free(response);
        return OSIP_WRONG_STATE;
    }
    if (osip_message_get_status_code(response) >= 200) record.finalSent = true;
    osip_event_t* event = osip_new_outgoing_sipmessage(response);
    event->transactionid = record.tr->transactionid;
    osip_transaction_add_event(record.tr, event);
    transport_.Wake();
    return OSIP_SUCCESS;
}

SipTransactionRecord* SipTransactions::Find(int tid) {
    auto it = records_.find(tid);
    return it == records_.end() ? nullptr : it->second.get();
}

void SipTransactions::Execute() {
    if (osip_ == nullptr) return;
    osip_ict_execute(osip_);
    osip_ist_execute(osip_);
    osip_nict_execute(osip_);
    osip_nist_execute(osip_);
    osip_timers_ict_execute(osip_);
    osip_timers_ist_execute(osip_);
    osip_timers_nict_execute(osip_);
    osip_timers_nist_execute(osip_);
    // The timers only queue their events; run them now rather than one wait later.
    osip_ict_execute(osip_);
    osip_ist_execute(osip_);
    osip_nict_execute(osip_);
    osip_nist_execute(osip_);
    std::vector<int> ended;
    ended.swap(ended_);
    for (int tid : ended) Remove(tid);
}

int SipTransactions::NextTimeoutMs() {
    if (osip_ == nullptr) return kMaxWaitMs;
    timeval tv = {kMaxWaitMs / 1000, (kMaxWaitMs % 1000) * 1000};
    osip_timers_gettimeout(osip_, &tv);
    long long ms = tv.tv_sec * 1000LL + (tv.tv_usec + 999) / 1000;
    return static_cast<int>(std::clamp<long long>(ms, 0, kMaxWaitMs));
}

void SipTransactions::DropUnanswered(std::chrono::milliseconds age) {
    auto now = std::chrono::steady_clock::now();
    std::vector<int> stale;
    for (auto& entry : records_) {
        const SipTransactionRecord& r = *entry.second;
        if (r.server && !r.finalSent && now - r.born > age) stale.push_back(r.tid);
    }
    for (int tid : stale) Remove(tid);
}

void SipTransactions::Remove(int tid) {
    auto it = records_.find(tid);
    if (it == records_.end()) return;
    std::unique_ptr<SipTransactionRecord> record = std::move(it->second);
    records_.erase(it);
    listener_.OnTransactionEnded(*record);
    osip_transaction_free(record->tr);
}

void SipTransactions::Clear() {
    for (auto& entry : records_) osip_transaction_free(entry.second->tr);
    records_.clear();
    ended_.clear();
}

int SipTransactions::SendMessage(osip_transaction_t* tr, osip_message_t* message, char* host,
                                 int port, int /*socket*/) {
    if (tr == nullptr || message == nullptr || host == nullptr) return -1;
    auto* self = static_cast<SipTransactions*>(
        osip_get_application_context(static_cast<osip_t*>(tr->config)));
    SipTransactionRecord* record = RecordOf(tr);
    if (self == nullptr) return -1;
    char* text = nullptr;
    size_t length = 0;
    osip_message_force_update(message);
    if (osip_message_to_str(message, &text, &length) != 0 || text == nullptr) return -1;
    std::string data(text, length);
    osip_free(text);
    return self->transport_.Send(host, port, data, record != nullptr ? record->connection : 0);
}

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

void SipTransactions::KillEvent(int /*type*/, osip_transaction_t* tr) {
    SipTransactionRecord* record = RecordOf(tr);
    if (record == nullptr) return;
    auto* self = static_cast<SipTransactions*>(
        osip_get_application_context(static_cast<osip_t*>(tr->config)));
    self->ended_.push_back(record->tid);
}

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
