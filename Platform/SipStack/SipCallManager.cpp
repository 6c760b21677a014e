/*
 * Runs the calls of a SIP stack: each SipCall lives in calls_ under its cid, and transaction
 * records carry that cid so that their events find the call again. Requests from peers enter
 * through HandleRequest, which starts server transactions; OnTransactionEvent turns what the
 * transactions report into application events, and SendAnswer takes the replies back. A call
 * leaves through MaybeRelease once it is finished, its transactions have ended and no 2xx is being
 * repeated. Tick and NextTimeoutMs drive that repetition. No lock is taken here, so callers must
 * keep concurrent use apart.
 */
#include "Platform/SipStack/SipCallManager.h"

#include <osipparser2/osip_parser.h>
#include <osipparser2/osip_port.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Platform/SipStack/SipEventQueue.h"
#include "Platform/SipStack/SipMessageFactory.h"
#include "Platform/SipStack/SipTransport.h"

namespace kvsip {
namespace {

std::string Tag(const osip_from_t* header) {
    return header == nullptr ? "" : SipMessageFactory::Param(&header->gen_params, "tag");
}

// The header's name-addr without its tag: dialogs keep the tags apart.
std::string NameAddr(const osip_from_t* header) {
    // The tag is removed from a clone, so the message the header belongs to keeps it.
    osip_from_t* copy = nullptr;
    if (header == nullptr || osip_from_clone(header, &copy) != 0) return "";
    osip_list_iterator_t it;
    auto* p = static_cast<osip_generic_param_t*>(osip_list_get_first(&copy->gen_params, &it));
    while (p != nullptr) {
        if (p->gname != nullptr && osip_strcasecmp(p->gname, "tag") == 0) {
            osip_list_iterator_remove(&it);
            // Removing a list element only unlinks it; the parameter has to be freed separately.
            osip_generic_param_free(p);
            // The later parameters have moved down by one, so the next one now stands at the same
            // position. Stepping on with osip_list_get_next would pass over it.
            p = static_cast<osip_generic_param_t*>(osip_list_get(&copy->gen_params, it.pos));
            continue;
        }
        p = static_cast<osip_generic_param_t*>(osip_list_get_next(&it));
    }
    char* text = nullptr;
    std::string result;
    if (osip_from_to_str(copy, &text) == 0 && text != nullptr) result = text;
    osip_free(text);
    osip_from_free(copy);
    return result;
}

std::string ContactUri(const osip_message_t* message) {
    osip_contact_t* contact = nullptr;
    // The call returns the position found, so only a negative result means failure. Callers take
    // an empty URI as the sign to fall back to another header.
    if (osip_message_get_contact(message, 0, &contact) < 0 || contact == nullptr) return "";
    return SipMessageFactory::UriText(contact->url);
}

std::string RecordRoute(const osip_message_t* message, int pos) {
    auto* rr = static_cast<osip_record_route_t*>(osip_list_get(&message->record_routes, pos));
    char* text = nullptr;
    std::string result;
    if (rr != nullptr && osip_record_route_to_str(rr, &text) == 0 && text != nullptr) result = text;
    osip_free(text);
    return result;
}

// Calls have RINGING beside PROCEEDING; from ANSWERED on they run as every family does.
eXosip_event_type_t InviteAnswerEvent(int status) {
    // 180 is reported as ringing, the other provisional answers such as 100 and 183 as proceeding.
    if (status < 200) return status == 180 ? EXOSIP_CALL_RINGING : EXOSIP_CALL_PROCEEDING;
    // OnInCallAnswer passes its family's PROCEEDING value as the base. Among the call events
    // RINGING lies in between, so the value just before ANSWERED takes that place and the later
    // offsets fit again.
    return SipEventQueue::AnswerEvent(static_cast<eXosip_event_type_t>(EXOSIP_CALL_ANSWERED - 1),
                                      status);
}

std::string TopBranch(const osip_message_t* message) {
    // Only the top Via names the transaction with the sender; the ones below belong to earlier
    // hops.
    auto* via = static_cast<osip_via_t*>(osip_list_get(&message->vias, 0));
    return via == nullptr ? "" : SipMessageFactory::Param(&via->via_params, "branch");
}

// Where an answer goes: the top Via's received and rport when the peer asked for them.
void AnswerDestination(const osip_message_t* answer, std::string* host, int* port) {
    // Without a Via the outputs keep what the caller put there. Otherwise a Via with port 5070 and
    // an rport of 40000 gives 40000, one with an empty rport gives 5070, and one with neither
    // gives 5060.
    auto* via = static_cast<osip_via_t*>(osip_list_get(&answer->vias, 0));
    if (via == nullptr) return;
    std::string received = SipMessageFactory::Param(&via->via_params, "received");
    std::string rport = SipMessageFactory::Param(&via->via_params, "rport");
    *host = !received.empty() ? received : (via->host != nullptr ? via->host : "");
    *port = !rport.empty() ? std::atoi(rport.c_str())
                           : (via->port != nullptr ? std::atoi(via->port) : 5060);
}

}  // namespace

SipCallManager::SipCallManager(SipTransport& transport, SipTransactions& transactions,
                               SipMessageFactory& factory, SipEventQueue& events)
    : transport_(transport), transactions_(transactions), factory_(factory), events_(events) {}

SipCallManager::~SipCallManager() = default;

// Destroying the calls frees their message copies, but no RELEASED event is posted for them. The
// id counters run on, so old ids are not given out again by this.
void SipCallManager::Clear() { calls_.clear(); }

// The map holds pointers, so a SipCall stays at its address while others are added or erased,
// until its own entry goes.
SipCall* SipCallManager::ByCid(int cid) {
    auto it = calls_.find(cid);
    return it == calls_.end() ? nullptr : it->second.get();
}

SipCall* SipCallManager::ByDid(int did) {
    // Outgoing calls without a dialog all have did 0, so a search for 0 would hit an arbitrary
    // one.
    if (did <= 0) return nullptr;
    for (auto& entry : calls_) {
        if (entry.second->did == did) return entry.second.get();
    }
    return nullptr;
}

SipCall* SipCallManager::ByDialog(const osip_message_t* request) {
    std::string callId = SipMessageFactory::CallId(request);
    // In a request from the peer, From is the peer and To is our side; the tags are compared with
    // the remote and local tag in that order.
    std::string fromTag = Tag(request->from);
    std::string toTag = Tag(request->to);
    // Without a To tag the request stands outside any dialog.
    if (toTag.empty()) return nullptr;
    for (auto& entry : calls_) {
        SipCall& c = *entry.second;
        if (c.did > 0 && !c.released && c.dialog.callId == callId &&
            c.dialog.remoteTag == fromTag && c.dialog.localTag == toTag) {
            return &c;
        }
    }
    return nullptr;
}

// The peer's call whose INVITE the request repeats (or cancels, with the same branch).
SipCall* SipCallManager::ByInvite(const osip_message_t* request, bool matchBranch) {
    std::string callId = SipMessageFactory::CallId(request);
    std::string fromTag = Tag(request->from);
    // Only the number is compared, not the method: a CANCEL carries the number of the INVITE it
    // cancels.
    int cseq = SipMessageFactory::CSeqNumber(request);
    for (auto& entry : calls_) {
        SipCall& c = *entry.second;
        // A call placed to this same stack has an outgoing record with the same Call-ID, From tag
        // and CSeq; the answer must concern the incoming one.
        if (c.outgoing || c.invite == nullptr || c.released) continue;
        if (SipMessageFactory::CallId(c.invite) != callId || Tag(c.invite->from) != fromTag ||
            SipMessageFactory::CSeqNumber(c.invite) != cseq) {
            continue;
        }
        if (matchBranch && TopBranch(c.invite) != TopBranch(request)) continue;
        return &c;
    }
    return nullptr;
}

// Only builds the message, which the caller then owns. No call exists until it is passed to
// SendInitialInvite.
int SipCallManager::BuildInitialInvite(osip_message_t** invite, const char* to, const char* from,
                                       const char* route, const char* subject) {
    if (invite == nullptr) return OSIP_BADPARAMETER;
    int r = factory_.BuildRequest("INVITE", nullptr, to, from, route, invite);
    if (r != 0) return r;
    osip_message_t* m = *invite;
    if (subject != nullptr && subject[0] != '\0') osip_message_set_subject(m, subject);
    std::string host;
    int port = 0;
    // The Contact is chosen for the host the INVITE goes to first, so the next hop has to be known
    // before it is set.
    SipMessageFactory::NextHop(m, &host, &port);
    std::string contact = factory_.Contact(m->from->url->username, host);
    osip_message_set_contact(m, contact.c_str());
    return OSIP_SUCCESS;
}

// Takes over the invite on every path, also when it fails. The result is the new cid or an osip
// error code.
int SipCallManager::SendInitialInvite(osip_message_t* invite) {
    if (!SipMessageFactory::IsRequest(invite, "INVITE") || invite->from == nullptr) {
        if (invite != nullptr) osip_message_free(invite);
        return OSIP_BADPARAMETER;
    }
    auto call = std::make_unique<SipCall>();
    call->outgoing = true;
    // The transaction gets the original, so the call keeps a copy: a later CANCEL, the ACK's
    // number and the dialog's addresses are taken from it.
    if (osip_message_clone(invite, &call->invite) != 0) {
        osip_message_free(invite);
        return OSIP_NOMEM;
    }
    // Read before StartClient, because the invite is no longer ours afterwards.
    call->dialog.callId = SipMessageFactory::CallId(invite);
    call->dialog.localTag = Tag(invite->from);
    call->dialog.localCseq = SipMessageFactory::CSeqNumber(invite);
    SipTransactionRecord* record = transactions_.StartClient(invite, SipTransactionKind::kInvite);
    if (record == nullptr) return OSIP_UNDEFINED_ERROR;
    call->cid = nextCid_++;
    call->inviteTid = record->tid;
    call->liveTransactions = 1;
    record->cid = call->cid;
    // Saved first, since the move into the map leaves the local pointer empty.
    int cid = call->cid;
    calls_[cid] = std::move(call);
    return cid;
}

int SipCallManager::SetReference(int id, void* reference) {
    // The id may be a cid or a did. The cid is tried first, so a number in use as both reaches the
    // call with that cid.
    SipCall* call = ByCid(id);
    if (call == nullptr) call = ByDid(id);
    if (call == nullptr) return OSIP_NOTFOUND;
    call->reference = reference;
    // The application clears the reference of a released call: nothing of it is left then.
    if (call->released && reference == nullptr) calls_.erase(call->cid);
    return OSIP_SUCCESS;
}

void* SipCallManager::GetReference(int cid) {
    SipCall* call = ByCid(cid);
    // Null can mean an unknown call as well as one without a reference.
    return call == nullptr ? nullptr : call->reference;
}

// Builds a request from the dialog alone. The caller chooses the number, because an ACK repeats
// the INVITE's while other requests raise the local one first. On failure the output stays null
// and nothing is left to free.
int SipCallManager::BuildInDialog(SipCall& call, const char* method, int cseq,
                                  osip_message_t** out) {
    *out = nullptr;
    const SipDialog& d = call.dialog;
    osip_message_t* m = nullptr;
    if (osip_message_init(&m) != 0) return OSIP_NOMEM;
    // The message frees its strings itself, so it needs copies from osip's allocator.
    osip_message_set_method(m, osip_strdup(method));
    osip_message_set_version(m, osip_strdup("SIP/2.0"));
    osip_message_set_status_code(m, 0);
    osip_uri_t* uri = nullptr;
    int r = osip_uri_init(&uri);
    if (r == 0) r = osip_uri_parse(uri, d.remoteTarget.c_str());
    if (r != 0) {
        if (uri != nullptr) osip_uri_free(uri);
        osip_message_free(m);
        return OSIP_SYNTAXERROR;
    }
    // From here the message owns the URI, and the failure paths below free only the message.
    osip_message_set_uri(m, uri);
    r = osip_message_set_from(m, d.localUri.c_str());
    if (r == 0) r = osip_message_set_to(m, d.remoteUri.c_str());
    if (r == 0) r = osip_message_set_call_id(m, d.callId.c_str());
    std::string cseqText = std::to_string(cseq) + " " + method;
    if (r == 0) r = osip_message_set_cseq(m, cseqText.c_str());
    for (size_t i = 0; r == 0 && i < d.routeSet.size(); ++i) {
        r = osip_message_set_route(m, d.routeSet[i].c_str());
    }
    if (r != 0 || m->from == nullptr || m->to == nullptr) {
        osip_message_free(m);
        return OSIP_SYNTAXERROR;
    }
    // The stored addresses have no tags, so these are put back here. Without a known remote tag
    // the To header goes out without one.
    SipMessageFactory::SetParam(&m->from->gen_params, "tag", d.localTag);
    if (!d.remoteTag.empty()) SipMessageFactory::SetParam(&m->to->gen_params, "tag", d.remoteTag);
    osip_message_set_max_forwards(m, "70");
    r = factory_.ResetVia(m);
    if (r != 0) {
        osip_message_free(m);
        return r;
    }
    *out = m;
    return OSIP_SUCCESS;
}

int SipCallManager::BuildAck(int did, osip_message_t** ack) {
    if (ack == nullptr) return OSIP_BADPARAMETER;
    *ack = nullptr;
    SipCall* call = ByDid(did);
    if (call == nullptr || !call->outgoing || !call->confirmed) return OSIP_NOTFOUND;
    // The ACK for a 2xx bears the INVITE's own number: if the INVITE was 20 and the last request
    // in the dialog 22, it is still 20.
    return BuildInDialog(*call, "ACK", SipMessageFactory::CSeqNumber(call->invite), ack);
}

// Sends a message outside any transaction, as the ACK for a 2xx and the repeated 2xx need. Nothing
// repeats it on its own.
int SipCallManager::SendDirect(const osip_message_t* message, int connection) {
    std::string host;
    int port = 0;
    if (!SipMessageFactory::NextHop(message, &host, &port)) return OSIP_SYNTAXERROR;
    char* text = nullptr;
    size_t length = 0;
    // Printing refreshes text cached inside the message, so const has to be cast away. The forced
    // update makes osip print the current fields instead of an earlier text.
    osip_message_t* copy = const_cast<osip_message_t*>(message);
    osip_message_force_update(copy);
    if (osip_message_to_str(copy, &text, &length) != 0 || text == nullptr) return OSIP_SYNTAXERROR;
    std::string data(text, length);
    osip_free(text);
    return transport_.Send(host, port, data, connection) == 0 ? OSIP_SUCCESS : OSIP_NO_NETWORK;
}

// Takes over the ack: it is freed when refused, and otherwise stays with the call even if sending
// fails, so that a repeated 2xx can be answered with it.
int SipCallManager::SendAck(int did, osip_message_t* ack) {
    SipCall* call = ByDid(did);
    if (call == nullptr || !call->outgoing || !call->confirmed ||
        !SipMessageFactory::IsRequest(ack, "ACK")) {
        if (ack != nullptr) osip_message_free(ack);
        return call == nullptr ? OSIP_NOTFOUND : OSIP_BADPARAMETER;
    }
    if (call->ack != nullptr) osip_message_free(call->ack);
    call->ack = ack;
    return SendDirect(ack, 0);
}

int SipCallManager::BuildRequest(int did, const char* method, osip_message_t** request) {
    if (request == nullptr || method == nullptr || method[0] == '\0') return OSIP_BADPARAMETER;
    *request = nullptr;
    SipCall* call = ByDid(did);
    if (call == nullptr) return OSIP_NOTFOUND;
    if (!call->confirmed || call->finished) return OSIP_WRONG_STATE;
    // An ACK and a CANCEL reuse the INVITE's number, which the increment below would break; they
    // are built by BuildAck and SendCancel.
    if (std::strcmp(method, "INVITE") == 0 || std::strcmp(method, "ACK") == 0 ||
        std::strcmp(method, "CANCEL") == 0) {
        return OSIP_BADPARAMETER;
    }
    // The number is used up even if building fails. A gap in the sequence is allowed, a number
    // used twice is not.
    return BuildInDialog(*call, method, ++call->dialog.localCseq, request);
}

int SipCallManager::StartRequest(SipCall& call, osip_message_t* request) {
    // Determined before the request is handed to the transaction.
    bool bye = SipMessageFactory::IsRequest(request, "BYE");
    SipTransactionRecord* record = transactions_.StartClient(request, SipTransactionKind::kInCall);
    if (record == nullptr) return OSIP_UNDEFINED_ERROR;
    record->cid = call.cid;
    record->did = call.did;
    // OnTransactionEnded takes this back; the call cannot be released in between.
    ++call.liveTransactions;
    // Set only after the transaction has started, so a BYE that could not start leaves the call
    // open for another try.
    if (bye) call.finished = true;
    return record->tid;
}

// Takes over the request, also on failure. Once a BYE has gone out, further requests get
// OSIP_WRONG_STATE.
int SipCallManager::SendRequest(int did, osip_message_t* request) {
    SipCall* call = ByDid(did);
    if (call == nullptr || request == nullptr || request->status_code != 0 ||
        request->sip_method == nullptr) {
        if (request != nullptr) osip_message_free(request);
        return call == nullptr ? OSIP_NOTFOUND : OSIP_BADPARAMETER;
    }
    if (call->finished) {
        osip_message_free(request);
        return OSIP_WRONG_STATE;
    }
    return StartRequest(*call, request);
}

int SipCallManager::BuildAnswer(int tid, int status, osip_message_t** answer) {
    if (answer == nullptr) return OSIP_BADPARAMETER;
    *answer = nullptr;
    SipTransactionRecord* record = transactions_.Find(tid);
    if (record == nullptr || !record->server ||
        (record->kind != SipTransactionKind::kInvite &&
         record->kind != SipTransactionKind::kInCall)) {
        return OSIP_NOTFOUND;
    }
    SipCall* call = ByCid(record->cid);
    if (call == nullptr) return OSIP_NOTFOUND;
    const osip_message_t* request = record->tr->orig_request;
    // Each answer of the call gets the same local tag, so that a 180 and the 200 after it belong
    // to one dialog.
    int r = factory_.BuildResponse(request, status, call->dialog.localTag, answer);
    if (r != 0) return r;
    // Answers from 101 to 299 can set up a dialog, and the peer then needs our Contact and the
    // recorded route. A 100 or a refusal does not.
    if (record->kind == SipTransactionKind::kInvite && status > 100 && status < 300) {
        const char* user = request->req_uri != nullptr ? request->req_uri->username : nullptr;
        std::string peer;
        int port = 0;
        AnswerDestination(*answer, &peer, &port);
        std::string contact = factory_.Contact(user, peer);
        osip_message_set_contact(*answer, contact.c_str());
        osip_list_clone(&request->record_routes, &(*answer)->record_routes,
                        reinterpret_cast<int (*)(void*, void**)>(&osip_record_route_clone));
    }
    return OSIP_SUCCESS;
}

void SipCallManager::SetUasDialog(SipCall& call, const osip_message_t* answer) {
    SipDialog& d = call.dialog;
    const osip_message_t* invite = call.invite;
    // For a call from the peer our side is the To of the answer and the peer is the From of the
    // INVITE.
    d.localUri = NameAddr(answer->to);
    d.remoteUri = NameAddr(invite->from);
    d.remoteTarget = ContactUri(invite);
    if (d.remoteTarget.empty()) d.remoteTarget = SipMessageFactory::UriText(invite->from->url);
    d.routeSet.clear();
    // The called side keeps the recorded order. If the INVITE passed proxy A and then B, it
    // arrives with B, A, and our requests go back through B first.
    for (int i = 0; i < osip_list_size(&invite->record_routes); ++i) {
        d.routeSet.push_back(RecordRoute(invite, i));
    }
}

// Takes over the answer; null asks for one built from the status.
int SipCallManager::SendAnswer(int tid, int status, osip_message_t* answer) {
    SipTransactionRecord* record = transactions_.Find(tid);
    if (answer == nullptr) {
        int r = BuildAnswer(tid, status, &answer);
        if (r != 0) return r;
    }
    SipCall* call = record == nullptr ? nullptr : ByCid(record->cid);
    if (call == nullptr || answer->status_code < 100) {
        osip_message_free(answer);
        return OSIP_NOTFOUND;
    }
    // The code in the answer decides what happens to the call, not the status argument. It is read
    // here because the transaction takes the answer at the end.
    int code = answer->status_code;
    // Only the first final answer to the call's initial INVITE changes its state. Answers to a
    // repeated INVITE inside the dialog or to other requests go straight to the transaction.
    if (record->kind == SipTransactionKind::kInvite && tid == call->inviteTid &&
        !record->finalSent) {
        if (code >= 200 && code < 300) {
            SetUasDialog(*call, answer);
            call->confirmed = true;
            if (call->final2xx != nullptr) osip_message_free(call->final2xx);
            // Copied before the answer is handed over; Tick and a repeated INVITE send from this
            // copy.
            osip_message_clone(answer, &call->final2xx);
            if (!transport_.IsReliable()) {
                auto now = std::chrono::steady_clock::now();
                call->retransmitting = true;
                // The first repeat is due after T1 and the attempts end after 64 times T1, which
                // is 32 seconds with the 500 ms that RFC 3261 gives as default.
                call->retransmitIntervalMs = transactions_.ScaledMs(SipTransactions::kT1Ms);
                call->nextRetransmit = now + std::chrono::milliseconds(call->retransmitIntervalMs);
                call->retransmitDeadline =
                    now +
                    std::chrono::milliseconds(transactions_.ScaledMs(64 * SipTransactions::kT1Ms));
                AnswerDestination(answer, &call->retransmitHost, &call->retransmitPort);
                transport_.Wake();  // the stack thread times the retransmissions
            }
        } else if (code >= 300) {
            call->finished = true;
        }
    }
    return transactions_.Answer(*record, answer);
}

int SipCallManager::SendCancel(SipCall& call) {
    const osip_message_t* invite = call.invite;
    osip_message_t* cancel = nullptr;
    if (osip_message_init(&cancel) != 0) return OSIP_NOMEM;
    osip_message_set_method(cancel, osip_strdup("CANCEL"));
    osip_message_set_version(cancel, osip_strdup("SIP/2.0"));
    osip_message_set_status_code(cancel, 0);
    osip_uri_t* uri = nullptr;
    int r = osip_uri_clone(invite->req_uri, &uri);
    if (r == 0) {
        osip_message_set_uri(cancel, uri);
        // RFC 3261 9.1: the CANCEL repeats the INVITE's Via, From, To, Call-ID and route.
        r = osip_list_clone(&invite->vias, &cancel->vias,
                            reinterpret_cast<int (*)(void*, void**)>(&osip_via_clone));
    }
    if (r == 0) r = osip_from_clone(invite->from, &cancel->from);
    if (r == 0) r = osip_to_clone(invite->to, &cancel->to);
    if (r == 0) r = osip_call_id_clone(invite->call_id, &cancel->call_id);
    if (r == 0) {
        r = osip_list_clone(&invite->routes, &cancel->routes,
                            reinterpret_cast<int (*)(void*, void**)>(&osip_route_clone));
    }
    // The number is the INVITE's and only the method differs, so an INVITE with 20 is cancelled by
    // "20 CANCEL".
    std::string cseq = std::to_string(SipMessageFactory::CSeqNumber(invite)) + " CANCEL";
    if (r == 0) r = osip_message_set_cseq(cancel, cseq.c_str());
    if (r != 0) {
        osip_message_free(cancel);
        return r;
    }
    osip_message_set_max_forwards(cancel, "70");
    // Set even if the CANCEL cannot be started. The INVITE's own transaction is still counted as
    // live and holds back the release until it ends.
    call.finished = true;
    int tid = StartRequest(call, cancel);
    return tid > 0 ? OSIP_SUCCESS : tid;
}

// How a call is ended depends on how far it got: a BYE once confirmed, a CANCEL after a
// provisional answer, a note for later before that, and a refusal for the peer's unanswered call.
// A positive cid takes precedence over the did.
int SipCallManager::Terminate(int cid, int did) {
    SipCall* call = cid > 0 ? ByCid(cid) : ByDid(did);
    if (call == nullptr) return OSIP_NOTFOUND;
    // A second request to end the call is refused, also while the first still waits for a
    // provisional answer.
    if (call->finished || call->terminatePending) return OSIP_WRONG_STATE;
    if (call->confirmed) {
        osip_message_t* bye = nullptr;
        int r = BuildInDialog(*call, "BYE", ++call->dialog.localCseq, &bye);
        if (r != 0) return r;
        int tid = StartRequest(*call, bye);
        return tid > 0 ? OSIP_SUCCESS : tid;
    }
    if (call->outgoing) {
        if (call->provisional) return SendCancel(*call);
        // A CANCEL may only follow a provisional answer (RFC 3261 9.1).
        call->terminatePending = true;
        return OSIP_SUCCESS;
    }
    // The peer's call not answered yet: refused with the one failure status this system
    // gives its peers.
    return SendAnswer(call->inviteTid, 421, nullptr);
}

// Starts the server transaction for a request other than an INVITE. A status above 0 is answered
// at once; 0 leaves the answer to the application. The event is used up either way, hence the
// constant true.
bool SipCallManager::StartInCallServer(osip_event_t* event, int connection, SipCall* call,
                                       int status) {
    // The answer is built from the event's request: the transaction takes it as its own
    // only when it runs.
    osip_message_t* answer = nullptr;
    if (status > 0) {
        // Without a call there is no local tag to repeat, so the answer gets a random one.
        std::string tag =
            call != nullptr ? call->dialog.localTag : SipMessageFactory::RandomHex(10);
        if (factory_.BuildResponse(event->sip, status, tag, &answer) != 0) answer = nullptr;
    }
    SipTransactionRecord* record =
        transactions_.StartServer(event, SipTransactionKind::kInCall, connection);
    if (record == nullptr) {
        if (answer != nullptr) osip_message_free(answer);
        return true;
    }
    if (call != nullptr) {
        record->cid = call->cid;
        record->did = call->did;
        ++call->liveTransactions;
    }
    if (answer != nullptr) transactions_.Answer(*record, answer);
    return true;
}

void SipCallManager::AcceptCancel(osip_event_t* event, int connection) {
    SipCall* call = ByInvite(event->sip, true);
    // The branch has to match too. A call that is already answered or over can no longer be
    // cancelled and gets 481.
    if (call == nullptr || call->confirmed || call->finished) {
        StartInCallServer(event, connection, nullptr, 481);
        return;
    }
    StartInCallServer(event, connection, call, 200);
    SipTransactionRecord* invite = transactions_.Find(call->inviteTid);
    // Two answers are due: 200 went to the CANCEL, and the INVITE itself is still open and ends
    // with 487.
    if (invite != nullptr && !invite->finalSent) SendAnswer(call->inviteTid, 487, nullptr);
    call->finished = true;
    SipEventFields f;
    f.type = EXOSIP_CALL_CANCELLED;
    f.request = call->invite;
    // The event carries the INVITE's tid, by which the application knows the call's transaction.
    f.tid = call->inviteTid;
    f.cid = call->cid;
    f.did = call->did;
    f.reference = call->reference;
    events_.Post(f);
}

void SipCallManager::AcceptAck(SipCall& call, const osip_message_t* ack) {
    // Cleared before the check for a repeated ACK, so that each ACK ends the repetition of our
    // 2xx.
    call.retransmitting = false;
    if (call.ack != nullptr) return;  // a repeated ACK
    osip_message_clone(ack, &call.ack);
    SipEventFields f;
    f.type = EXOSIP_CALL_ACK;
    f.request = call.invite;
    f.response = call.final2xx;
    f.ack = ack;
    f.tid = call.inviteTid;
    f.cid = call.cid;
    f.did = call.did;
    f.reference = call.reference;
    events_.Post(f);
    // A call ended while it waited for this ACK may be released now, which can destroy it; nothing
    // after this may use the call.
    MaybeRelease(call.cid);
}

// True means that the event was taken, freed or given to a transaction. On false it still belongs
// to the caller.
bool SipCallManager::HandleRequest(osip_event_t* event, int connection) {
    osip_message_t* request = event->sip;
    if (SipMessageFactory::IsRequest(request, "ACK")) {
        SipCall* call = ByDialog(request);
        // Only the ACK for our 2xx is handled here, and it gets no transaction of its own.
        if (call == nullptr || call->outgoing || !call->confirmed) return false;
        AcceptAck(*call, request);
        osip_event_free(event);
        return true;
    }
    if (SipMessageFactory::IsRequest(request, "CANCEL")) {
        AcceptCancel(event, connection);
        return true;
    }
    if (SipMessageFactory::IsRequest(request, "INVITE")) {
        // A To tag marks an INVITE inside an existing dialog. It adds a transaction to that call
        // and creates no new one.
        if (!Tag(request->to).empty()) {
            SipCall* call = ByDialog(request);
            if (call == nullptr) return StartInCallServer(event, connection, nullptr, 481);
            SipTransactionRecord* record =
                transactions_.StartServer(event, SipTransactionKind::kInvite, connection);
            if (record != nullptr) {
                record->cid = call->cid;
                record->did = call->did;
                ++call->liveTransactions;
            }
            return true;
        }
        if (SipCall* call = ByInvite(request, false)) {
            // The INVITE again after its transaction ended with our 2xx: the 2xx again.
            if (call->final2xx != nullptr) SendDirect(call->final2xx, connection);
            osip_event_free(event);
            return true;
        }
        auto call = std::make_unique<SipCall>();
        if (osip_message_clone(request, &call->invite) != 0) {
            osip_event_free(event);
            return true;
        }
        call->connection = connection;
        call->dialog.callId = SipMessageFactory::CallId(request);
        call->dialog.remoteTag = Tag(request->from);
        // Chosen once for the call; BuildAnswer puts it into each answer.
        call->dialog.localTag = SipMessageFactory::RandomHex(10);
        call->dialog.remoteCseq = SipMessageFactory::CSeqNumber(request);
        SipTransactionRecord* record =
            transactions_.StartServer(event, SipTransactionKind::kInvite, connection);
        if (record == nullptr) return true;
        call->cid = nextCid_++;
        // The did is assigned with the INVITE, before any answer, so the first event already
        // carries it.
        call->did = nextDid_++;
        call->inviteTid = record->tid;
        call->liveTransactions = 1;
        // Filled in before the call moves into the map, because the local pointer is empty
        // afterwards.
        record->cid = call->cid;
        record->did = call->did;
        calls_[call->cid] = std::move(call);
        return true;
    }
    SipCall* call = ByDialog(request);
    if (call == nullptr) {
        // A BYE for no call of ours (RFC 3261 15.1.2); other requests go out of dialog.
        if (SipMessageFactory::IsRequest(request, "BYE")) {
            return StartInCallServer(event, connection, nullptr, 481);
        }
        return false;
    }
    call->dialog.remoteCseq = SipMessageFactory::CSeqNumber(request);
    bool bye = SipMessageFactory::IsRequest(request, "BYE");
    if (bye) {
        // The call stays in the map until the BYE's transaction has ended.
        call->finished = true;
        call->retransmitting = false;
    }
    StartInCallServer(event, connection, call, bye && autoAnswerBye_ ? 200 : 0);
    return true;
}

// A 2xx that no transaction claims means that our ACK was probably lost, so the stored one is sent
// again. The To tag has to match as well, since a forked INVITE can bring a 2xx from another peer
// under the same Call-ID.
void SipCallManager::HandleStrayResponse(const osip_message_t* response) {
    if (response->status_code < 200 || response->status_code >= 300 ||
        SipMessageFactory::CSeqMethod(response) != "INVITE") {
        return;
    }
    std::string callId = SipMessageFactory::CallId(response);
    for (auto& entry : calls_) {
        SipCall& c = *entry.second;
        if (c.outgoing && c.ack != nullptr && c.dialog.callId == callId &&
            c.dialog.remoteTag == Tag(response->to)) {
            SendDirect(c.ack, 0);
            return;
        }
    }
}

// May run twice for one call: on a provisional answer with a tag and again on the 2xx, whose
// target and route then replace the earlier ones.
void SipCallManager::SetUacDialog(SipCall& call, const osip_message_t* response) {
    SipDialog& d = call.dialog;
    d.remoteTag = Tag(response->to);
    d.localUri = NameAddr(call.invite->from);
    d.remoteUri = NameAddr(response->to);
    d.remoteTarget = ContactUri(response);
    if (d.remoteTarget.empty()) d.remoteTarget = SipMessageFactory::UriText(call.invite->req_uri);
    d.routeSet.clear();
    // The calling side needs the recorded route backwards: B, A in the answer becomes A, B, so
    // that A, the proxy nearest to us, comes first.
    for (int i = osip_list_size(&response->record_routes) - 1; i >= 0; --i) {
        d.routeSet.push_back(RecordRoute(response, i));
    }
    // A did given at the provisional answer is kept, so the application sees the same one
    // afterwards.
    if (call.did == 0) call.did = nextDid_++;
}

void SipCallManager::OnInviteAnswer(SipCall& call, SipTransactionRecord& record, int type,
                                    osip_message_t* response) {
    if (type == OSIP_ICT_STATUS_2XX_RECEIVED_AGAIN) {
        if (call.ack != nullptr) SendDirect(call.ack, 0);
        return;
    }
    SipEventFields f;
    f.request = record.tr->orig_request;
    f.tid = record.tid;
    f.cid = call.cid;
    if (SipTransactions::IsTimeoutEvent(type)) {
        call.finished = true;
        f.type = EXOSIP_CALL_NOANSWER;
        f.did = call.did;
        f.reference = call.reference;
        events_.Post(f);
        return;
    }
    if (!SipTransactions::IsAnswerEvent(type) || response == nullptr) return;
    int status = response->status_code;
    if (status < 200) {
        // From now on Terminate may send a CANCEL at once.
        call.provisional = true;
        if (status > 100 && !Tag(response->to).empty() && call.did == 0)
            SetUacDialog(call, response);
        if (call.terminatePending) {
            call.terminatePending = false;
            SendCancel(call);
        }
    } else if (status < 300) {
        SetUacDialog(call, response);
        call.confirmed = true;
        if (call.final2xx != nullptr) osip_message_free(call.final2xx);
        osip_message_clone(response, &call.final2xx);
        if (call.terminatePending) {
            // Ended by the application before any answer: confirm, then end at once.
            call.terminatePending = false;
            osip_message_t* ack = nullptr;
            // SendAck takes over the ack, so it is not freed here.
            if (BuildAck(call.did, &ack) == 0) SendAck(call.did, ack);
            // The call counts as confirmed now, so this sends a BYE. With terminatePending still
            // set it would be refused with OSIP_WRONG_STATE.
            Terminate(call.cid, call.did);
        }
    } else {
        call.finished = true;
    }
    f.type = InviteAnswerEvent(status);
    f.response = response;
    // Read only here because SetUacDialog may just have assigned it: the first 180 with a tag
    // already reports the new did instead of 0.
    f.did = call.did;
    f.reference = call.reference;
    events_.Post(f);
}

void SipCallManager::OnInCallAnswer(SipCall& call, SipTransactionRecord& record, int type,
                                    osip_message_t* response) {
    // The application is not told about the answer to a CANCEL; the final answer to the INVITE
    // reports how the call ended.
    if (SipMessageFactory::IsRequest(record.tr->orig_request, "CANCEL")) return;
    SipEventFields f;
    f.request = record.tr->orig_request;
    f.tid = record.tid;
    f.cid = call.cid;
    f.did = call.did;
    f.reference = call.reference;
    if (SipTransactions::IsTimeoutEvent(type)) {
        // A timeout looks like a refusal to the application, except that the event has no
        // response.
        f.type = EXOSIP_CALL_MESSAGE_REQUESTFAILURE;
    } else if (SipTransactions::IsAnswerEvent(type) && response != nullptr) {
        f.type = SipEventQueue::AnswerEvent(EXOSIP_CALL_MESSAGE_PROCEEDING, response->status_code);
        f.response = response;
    } else {
        return;
    }
    events_.Post(f);
}

void SipCallManager::OnPeerRequest(SipCall* call, SipTransactionRecord& record,
                                   osip_message_t* request) {
    // AcceptCancel has its own event for a CANCEL.
    if (call == nullptr || SipMessageFactory::IsRequest(request, "CANCEL")) return;
    SipEventFields f;
    f.request = request;
    f.tid = record.tid;
    f.cid = call->cid;
    f.did = call->did;
    f.reference = call->reference;
    if (record.kind == SipTransactionKind::kInvite) {
        // The tid separates the INVITE that created the call from later ones in its dialog.
        f.type = record.tid == call->inviteTid ? EXOSIP_CALL_INVITE : EXOSIP_CALL_REINVITE;
        events_.Post(f);
        return;
    }
    f.type = EXOSIP_CALL_MESSAGE_NEW;
    events_.Post(f);
    // A BYE is reported twice, first as a request that can be answered by its tid and then as the
    // end of the call.
    if (SipMessageFactory::IsRequest(request, "BYE")) {
        f.type = EXOSIP_CALL_CLOSED;
        events_.Post(f);
    }
}

void SipCallManager::OnTransactionEvent(SipTransactionRecord& record, int type,
                                        osip_message_t* message) {
    SipCall* call = ByCid(record.cid);
    if (record.server) {
        // Other events of server transactions concern our own answers and are dropped.
        if (SipTransactions::IsRequestEvent(type)) OnPeerRequest(call, record, message);
        return;
    }
    if (call == nullptr) return;
    if (record.kind == SipTransactionKind::kInvite) {
        OnInviteAnswer(*call, record, type, message);
    } else {
        OnInCallAnswer(*call, record, type, message);
    }
}

void SipCallManager::OnTransactionEnded(const SipTransactionRecord& record) {
    SipCall* call = ByCid(record.cid);
    if (call == nullptr) return;
    --call->liveTransactions;
    // The peer's INVITE dropped unanswered ends its call.
    if (record.server && record.tid == call->inviteTid && !record.finalSent) call->finished = true;
    // Comes last because the call may no longer exist afterwards.
    MaybeRelease(call->cid);
}

void SipCallManager::MaybeRelease(int cid) {
    SipCall* call = ByCid(cid);
    if (call == nullptr || call->released || !call->finished || call->liveTransactions > 0 ||
        call->retransmitting) {
        return;
    }
    // Set before posting, so that a call kept for its reference is not reported as released again.
    call->released = true;
    SipEventFields f;
    f.type = EXOSIP_CALL_RELEASED;
    f.cid = call->cid;
    f.did = call->did;
    f.reference = call->reference;
    events_.Post(f);
    // Kept while the application holds a reference, so that it can still read and clear it.
    if (call->reference == nullptr) calls_.erase(cid);
}

void SipCallManager::Tick() {
    auto now = std::chrono::steady_clock::now();
    // MaybeRelease can erase an entry, which would break the loop over calls_, so the ids are
    // collected and handled after it.
    std::vector<int> stopped;
    for (auto& entry : calls_) {
        SipCall& c = *entry.second;
        if (!c.retransmitting) continue;
        // No ACK came in time. The repeating stops, but the call is released only if it was
        // already finished.
        if (now >= c.retransmitDeadline) {
            c.retransmitting = false;
            stopped.push_back(c.cid);
            continue;
        }
        if (now < c.nextRetransmit) continue;
        char* text = nullptr;
        size_t length = 0;
        osip_message_force_update(c.final2xx);
        if (osip_message_to_str(c.final2xx, &text, &length) == 0 && text != nullptr) {
            transport_.Send(c.retransmitHost, c.retransmitPort, std::string(text, length), 0);
        }
        osip_free(text);
        // The interval doubles up to T2: with the RFC's defaults the waits are 500, 1000, 2000,
        // 4000 and then 4000 ms each.
        c.retransmitIntervalMs =
            std::min(c.retransmitIntervalMs * 2, transactions_.ScaledMs(SipTransactions::kT2Ms));
        c.nextRetransmit = now + std::chrono::milliseconds(c.retransmitIntervalMs);
    }
    for (int cid : stopped) MaybeRelease(cid);
}

// Gives the wait until Tick next has work, or -1 when no call is repeating its 2xx.
int SipCallManager::NextTimeoutMs() const {
    auto now = std::chrono::steady_clock::now();
    long long best = -1;
    for (const auto& entry : calls_) {
        const SipCall& c = *entry.second;
        if (!c.retransmitting) continue;
        auto due = std::min(c.nextRetransmit, c.retransmitDeadline);
        // The cast drops fractions, so 1 is added to avoid waking too early: 12.7 ms becomes 13
        // and 0.4 ms becomes 1, not 0. Anything more than a millisecond overdue gives 0.
        long long ms = std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1);
        best = best < 0 ? ms : std::min(best, ms);
    }
    return static_cast<int>(best);
}

}  // namespace kvsip
