/*
 * Implements the C functions of the header as thin forwards to a SipStackContext held behind the
 * opaque context block. A call first resolves the block to its stack object through Stack; without
 * one it gives OSIP_BADPARAMETER or null, or does nothing. Registration, event and out-of-dialog
 * functions go straight to the context, while the call functions pass a lambda through WithCalls,
 * which holds the context mutex around the SipCallManager. eXosip_malloc must come first, and
 * after eXosip_quit the block answers like a missing context until the caller frees it.
 */
#include "Platform/SipStack/eXosip2.h"

#include <osipparser2/osip_port.h>
#include <sys/socket.h>

#include <mutex>

#include "Platform/SipStack/SipEventQueue.h"
#include "Platform/SipStack/SipStackContext.h"

// The caller releases the context block with osip_free after eXosip_quit, so the block is
// plain memory from oSIP's allocator holding the stack object.
struct eXosip_t {
    // Owned by the block: set by eXosip_malloc, deleted and set to null by eXosip_quit.
    kvsip::SipStackContext* stack;
};

namespace {

// Folds a null context and one already quit into the same null result, so callers need a single
// test. The pointer is read without the lock, so eXosip_quit must not run while another thread is
// still inside one of these functions.
kvsip::SipStackContext* Stack(eXosip_t* excontext) {
    return excontext == nullptr ? nullptr : excontext->stack;
}

}  // namespace

extern "C" {

eXosip_t* eXosip_malloc(void) {
    auto* excontext = static_cast<eXosip_t*>(osip_malloc(sizeof(eXosip_t)));
    if (excontext == nullptr) return nullptr;
    // osip_malloc runs no constructor, so the field holds garbage until this assignment. The
    // nothrow form turns a failed allocation into a null that can be handed back to a C caller.
    excontext->stack = new (std::nothrow) kvsip::SipStackContext();
    if (excontext->stack == nullptr) {
        // The caller receives null and has nothing to release, so the block has to go here.
        osip_free(excontext);
        return nullptr;
    }
    return excontext;
}

int eXosip_init(eXosip_t* excontext) {
    kvsip::SipStackContext* s = Stack(excontext);
    return s == nullptr ? OSIP_BADPARAMETER : s->Init();
}

void eXosip_quit(eXosip_t* excontext) {
    if (excontext == nullptr) return;
    delete excontext->stack;
    // Makes a second eXosip_quit on the same block harmless, since deleting null does nothing, and
    // lets Stack report the context as gone.
    excontext->stack = nullptr;
}

// The mutex is recursive, so a thread that holds it may still use the call functions below, which
// lock it again. Each successful lock needs its own unlock: after two locks, one unlock still
// keeps other threads out.
int eXosip_lock(eXosip_t* excontext) {
    kvsip::SipStackContext* s = Stack(excontext);
    if (s == nullptr) return OSIP_BADPARAMETER;
    s->Mutex().lock();
    return OSIP_SUCCESS;
}

// Must run on the thread that took the lock; unlocking a recursive mutex from another thread is
// undefined behaviour.
int eXosip_unlock(eXosip_t* excontext) {
    kvsip::SipStackContext* s = Stack(excontext);
    if (s == nullptr) return OSIP_BADPARAMETER;
    s->Mutex().unlock();
    return OSIP_SUCCESS;
}

int eXosip_listen_addr(eXosip_t* excontext, int transport, const char* addr, int port, int family,
                       int secure) {
    kvsip::SipStackContext* s = Stack(excontext);
    // Only plain IPv4 gets through: AF_INET6, or any nonzero secure, is refused here before the
    // context opens anything.
    if (s == nullptr || family != AF_INET || secure != 0) return OSIP_BADPARAMETER;
    return s->Listen(transport, addr, port);
}

int eXosip_get_listen_port(eXosip_t* excontext) {
    kvsip::SipStackContext* s = Stack(excontext);
    return s == nullptr ? OSIP_BADPARAMETER : s->ListenPort();
}

void eXosip_set_user_agent(eXosip_t* excontext, const char* user_agent) {
    // There is no return value to carry an error, so a missing stack object is passed over
    // silently.
    if (kvsip::SipStackContext* s = Stack(excontext)) s->SetUserAgent(user_agent);
}

int eXosip_set_option(eXosip_t* excontext, int opt, const void* value) {
    kvsip::SipStackContext* s = Stack(excontext);
    return s == nullptr ? OSIP_BADPARAMETER : s->SetOption(opt, value);
}

int eXosip_guess_localip(eXosip_t* excontext, int family, char* address, int size) {
    kvsip::SipStackContext* s = Stack(excontext);
    return s == nullptr ? OSIP_BADPARAMETER : s->GuessLocalIp(family, address, size);
}

void eXosip_masquerade_contact(eXosip_t* excontext, const char* public_address, int port) {
    if (kvsip::SipStackContext* s = Stack(excontext)) s->MasqueradeContact(public_address, port);
}

eXosip_event_t* eXosip_event_wait(eXosip_t* excontext, int tv_s, int tv_ms) {
    kvsip::SipStackContext* s = Stack(excontext);
    // Without a stack object the null comes back at once instead of after the given time, so a
    // loop that treats null as a time-out would spin.
    return s == nullptr ? nullptr : s->WaitEvent(tv_s, tv_ms);
}

int eXosip_wakeup_event(eXosip_t* excontext) {
    kvsip::SipStackContext* s = Stack(excontext);
    if (s == nullptr) return OSIP_BADPARAMETER;
    s->WakeEventWaiter();
    return OSIP_SUCCESS;
}

// Needs no context, because the event is released by a function that is not tied to a queue
// object.
void eXosip_event_free(eXosip_event_t* je) { kvsip::SipEventQueue::Free(je); }

int eXosip_add_authentication_info(eXosip_t* excontext, const char* username, const char* userid,
                                   const char* passwd, const char* ha1, const char* realm) {
    kvsip::SipStackContext* s = Stack(excontext);
    return s == nullptr ? OSIP_BADPARAMETER
                        : s->AddAuthenticationInfo(username, userid, passwd, ha1, realm);
}

int eXosip_clear_authentication_info(eXosip_t* excontext) {
    kvsip::SipStackContext* s = Stack(excontext);
    return s == nullptr ? OSIP_BADPARAMETER : s->ClearAuthenticationInfo();
}

int eXosip_register_build_initial_register(eXosip_t* excontext, const char* from, const char* proxy,
                                           const char* contact, int expires, osip_message_t** reg) {
    kvsip::SipStackContext* s = Stack(excontext);
    return s == nullptr ? OSIP_BADPARAMETER
                        : s->BuildInitialRegister(from, proxy, contact, expires, reg);
}

int eXosip_register_build_register(eXosip_t* excontext, int rid, int expires,
                                   osip_message_t** reg) {
    kvsip::SipStackContext* s = Stack(excontext);
    return s == nullptr ? OSIP_BADPARAMETER : s->BuildRegister(rid, expires, reg);
}

int eXosip_register_send_register(eXosip_t* excontext, int rid, osip_message_t* reg) {
    kvsip::SipStackContext* s = Stack(excontext);
    if (s == nullptr) {
        // Sending takes ownership whatever the result, so the message is freed even with no stack
        // to send it. A caller that keeps to that rule would otherwise leak it.
        if (reg != nullptr) osip_message_free(reg);
        return OSIP_BADPARAMETER;
    }
    return s->SendRegister(rid, reg);
}

int eXosip_message_build_request(eXosip_t* excontext, osip_message_t** message, const char* method,
                                 const char* to, const char* from, const char* route) {
    kvsip::SipStackContext* s = Stack(excontext);
    return s == nullptr ? OSIP_BADPARAMETER : s->BuildRequest(message, method, to, from, route);
}

int eXosip_message_send_request(eXosip_t* excontext, osip_message_t* message) {
    kvsip::SipStackContext* s = Stack(excontext);
    if (s == nullptr) {
        if (message != nullptr) osip_message_free(message);
        return OSIP_BADPARAMETER;
    }
    return s->SendRequest(message);
}

int eXosip_message_build_answer(eXosip_t* excontext, int tid, int status, osip_message_t** answer) {
    kvsip::SipStackContext* s = Stack(excontext);
    return s == nullptr ? OSIP_BADPARAMETER : s->BuildAnswer(tid, status, answer);
}

int eXosip_message_send_answer(eXosip_t* excontext, int tid, int status, osip_message_t* answer) {
    kvsip::SipStackContext* s = Stack(excontext);
    if (s == nullptr) {
        // Null is a valid argument here, standing for an answer built from the status, so there
        // may be nothing to free.
        if (answer != nullptr) osip_message_free(answer);
        return OSIP_BADPARAMETER;
    }
    return s->SendAnswer(tid, status, answer);
}

}  // extern "C"

namespace {

// The call functions all run under the context lock, as the others do inside the context.
template <typename F>
int WithCalls(eXosip_t* excontext, F&& f) {
    kvsip::SipStackContext* s = Stack(excontext);
    // f is not run in this case, so a send function whose lambda would take over a message has to
    // free it itself.
    if (s == nullptr) return OSIP_BADPARAMETER;
    // Held until f has returned. The lambdas capture their arguments by reference, which is sound
    // because f finishes before this function does.
    std::lock_guard<std::recursive_mutex> lock(s->Mutex());
    return f(s->Calls());
}

}  // namespace

extern "C" {

int eXosip_call_build_initial_invite(eXosip_t* excontext, osip_message_t** invite, const char* to,
                                     const char* from, const char* route, const char* subject) {
    return WithCalls(excontext, [&](kvsip::SipCallManager& c) {
        return c.BuildInitialInvite(invite, to, from, route, subject);
    });
}

int eXosip_call_send_initial_invite(eXosip_t* excontext, osip_message_t* invite) {
    // WithCalls makes the same test and skips the lambda when there is no stack, so exactly one of
    // the two paths takes the message: freed here, or handed to SendInitialInvite.
    if (Stack(excontext) == nullptr && invite != nullptr) osip_message_free(invite);
    return WithCalls(excontext,
                     [&](kvsip::SipCallManager& c) { return c.SendInitialInvite(invite); });
}

int eXosip_call_set_reference(eXosip_t* excontext, int id, void* reference) {
    return WithCalls(excontext,
                     [&](kvsip::SipCallManager& c) { return c.SetReference(id, reference); });
}

void* eXosip_call_get_reference(eXosip_t* excontext, int cid) {
    // Does not go through WithCalls, whose int error code could not be told apart from a
    // reference; a missing stack gives null instead.
    kvsip::SipStackContext* s = Stack(excontext);
    if (s == nullptr) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(s->Mutex());
    // The lock covers the lookup only. The pointer is used after it is released, so keeping its
    // target alive is up to whoever set the reference.
    return s->Calls().GetReference(cid);
}

int eXosip_call_build_ack(eXosip_t* excontext, int did, osip_message_t** ack) {
    return WithCalls(excontext, [&](kvsip::SipCallManager& c) { return c.BuildAck(did, ack); });
}

int eXosip_call_send_ack(eXosip_t* excontext, int did, osip_message_t* ack) {
    // Same split as for the INVITE: freed here only when the lambda below will not run.
    if (Stack(excontext) == nullptr && ack != nullptr) osip_message_free(ack);
    return WithCalls(excontext, [&](kvsip::SipCallManager& c) { return c.SendAck(did, ack); });
}

int eXosip_call_build_request(eXosip_t* excontext, int did, const char* method,
                              osip_message_t** request) {
    return WithCalls(
        excontext, [&](kvsip::SipCallManager& c) { return c.BuildRequest(did, method, request); });
}

int eXosip_call_build_info(eXosip_t* excontext, int did, osip_message_t** request) {
    // Locking and the null check come from the general builder, so INFO differs from other
    // in-dialog requests only in the method name passed.
    return eXosip_call_build_request(excontext, did, "INFO", request);
}

int eXosip_call_send_request(eXosip_t* excontext, int did, osip_message_t* request) {
    if (Stack(excontext) == nullptr && request != nullptr) osip_message_free(request);
    return WithCalls(excontext,
                     [&](kvsip::SipCallManager& c) { return c.SendRequest(did, request); });
}

int eXosip_call_build_answer(eXosip_t* excontext, int tid, int status, osip_message_t** answer) {
    return WithCalls(excontext,
                     [&](kvsip::SipCallManager& c) { return c.BuildAnswer(tid, status, answer); });
}

int eXosip_call_send_answer(eXosip_t* excontext, int tid, int status, osip_message_t* answer) {
    // With a stack present, a null answer travels on to the call manager, which gets the status
    // beside it.
    if (Stack(excontext) == nullptr && answer != nullptr) osip_message_free(answer);
    return WithCalls(excontext,
                     [&](kvsip::SipCallManager& c) { return c.SendAnswer(tid, status, answer); });
}

int eXosip_call_terminate(eXosip_t* excontext, int cid, int did) {
    // Neither id is checked here; 0 or a negative value reaches the call manager as given.
    return WithCalls(excontext, [&](kvsip::SipCallManager& c) { return c.Terminate(cid, did); });
}

}  // extern "C"
