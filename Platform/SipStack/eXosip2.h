#pragma once
// The SIP user-agent stack of the signalling library: one context per listening endpoint,
// its lock, its event queue, REGISTER, out-of-dialog requests, calls and their in-dialog
// requests, answers and authentication information. The calls keep the eXosip2 names the
// SIP layer is written against; the stack runs over oSIP2's parser and transaction machines
// and sockets of its own.
//
// Ownership: a message handed to a send call belongs to the stack from then on, whatever the
// result. An event belongs to the caller of eXosip_event_wait until eXosip_event_free.
// Ids (tid, cid, did, rid) start at 1 in each context; 0 or negative means none.
#include <osipparser2/osip_message.h>
#include <osipparser2/osip_parser.h>
#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

struct eXosip_t;

// Options of eXosip_set_option; the value points to an int.
#define EXOSIP_OPT_ENABLE_AUTOANSWERBYE 19  // 1 (default): the stack answers a BYE with 200
// Percent applied to every transaction timer (T1 500 ms and what derives from it). Tests use
// it so that a request that is never answered fails within a second; default 100, or the
// value of the environment setting KV_SIP_TIMER_PERCENT when it is set.
#define EXOSIP_OPT_TIMER_PERCENT 1001

typedef enum eXosip_event_type {
    EXOSIP_REGISTRATION_SUCCESS,  // 2xx to our REGISTER
    EXOSIP_REGISTRATION_FAILURE,  // 3xx-6xx to our REGISTER; no response when it timed out

    EXOSIP_CALL_INVITE,              // a new INVITE from a peer
    EXOSIP_CALL_REINVITE,            // an INVITE inside an existing call
    EXOSIP_CALL_NOANSWER,            // our INVITE got no answer at all
    EXOSIP_CALL_PROCEEDING,          // 1xx other than 180 to our INVITE
    EXOSIP_CALL_RINGING,             // 180 to our INVITE
    EXOSIP_CALL_ANSWERED,            // 2xx to our INVITE
    EXOSIP_CALL_REDIRECTED,          // 3xx to our INVITE
    EXOSIP_CALL_REQUESTFAILURE,      // 4xx to our INVITE
    EXOSIP_CALL_SERVERFAILURE,       // 5xx to our INVITE
    EXOSIP_CALL_GLOBALFAILURE,       // 6xx to our INVITE
    EXOSIP_CALL_ACK,                 // the peer's ACK to our 2xx
    EXOSIP_CALL_CANCELLED,           // the peer cancelled its INVITE
    EXOSIP_CALL_MESSAGE_NEW,         // a request inside a call (BYE included)
    EXOSIP_CALL_MESSAGE_PROCEEDING,  // 1xx to our request inside a call
    EXOSIP_CALL_MESSAGE_ANSWERED,    // 2xx to our request inside a call
    EXOSIP_CALL_MESSAGE_REDIRECTED,
    EXOSIP_CALL_MESSAGE_REQUESTFAILURE,  // 4xx, or no answer at all (no response)
    EXOSIP_CALL_MESSAGE_SERVERFAILURE,
    EXOSIP_CALL_MESSAGE_GLOBALFAILURE,
    EXOSIP_CALL_CLOSED,    // the peer's BYE arrived
    EXOSIP_CALL_RELEASED,  // the call's last transaction ended; its reference may go

    EXOSIP_MESSAGE_NEW,  // a request outside any call (REGISTER, MESSAGE, NOTIFY, DO ...)
    EXOSIP_MESSAGE_PROCEEDING,
    EXOSIP_MESSAGE_ANSWERED,
    EXOSIP_MESSAGE_REDIRECTED,
    EXOSIP_MESSAGE_REQUESTFAILURE,  // 4xx, or no answer at all (no response)
    EXOSIP_MESSAGE_SERVERFAILURE,
    EXOSIP_MESSAGE_GLOBALFAILURE,

    EXOSIP_IN_SUBSCRIPTION_NEW,  // never reported by this stack; kept for the dispatch tables

    EXOSIP_EVENT_COUNT
} eXosip_event_type_t;

typedef struct eXosip_event {
    eXosip_event_type_t type;
    char textinfo[256];
    void* external_reference;  // the call's reference for call events
    osip_message_t* request;   // the request of the transaction
    osip_message_t* response;  // the answer; null for a request or a time-out
    osip_message_t* ack;       // the ACK that confirmed our 2xx
    int tid;
    int did;
    int rid;
    int cid;
} eXosip_event_t;

struct eXosip_t* eXosip_malloc(void);
int eXosip_init(struct eXosip_t* excontext);
// Stops the stack thread, closes the sockets and frees every record; the context block
// itself is then released by the caller with osip_free.
void eXosip_quit(struct eXosip_t* excontext);
int eXosip_lock(struct eXosip_t* excontext);
int eXosip_unlock(struct eXosip_t* excontext);

// transport IPPROTO_UDP or IPPROTO_TCP; addr null listens on all addresses; port 0 binds a
// free port (read it back with eXosip_get_listen_port). One listen per context.
int eXosip_listen_addr(struct eXosip_t* excontext, int transport, const char* addr, int port,
                       int family, int secure);
int eXosip_get_listen_port(struct eXosip_t* excontext);
void eXosip_set_user_agent(struct eXosip_t* excontext, const char* user_agent);
int eXosip_set_option(struct eXosip_t* excontext, int opt, const void* value);
int eXosip_guess_localip(struct eXosip_t* excontext, int family, char* address, int size);
// The address and port written into our Contact headers from now on; null resets.
void eXosip_masquerade_contact(struct eXosip_t* excontext, const char* public_address, int port);

eXosip_event_t* eXosip_event_wait(struct eXosip_t* excontext, int tv_s, int tv_ms);
// Ends the current wait, or the next one when nobody waits, at once with no event; callable
// from any thread without the lock.
int eXosip_wakeup_event(struct eXosip_t* excontext);
void eXosip_event_free(eXosip_event_t* je);

int eXosip_add_authentication_info(struct eXosip_t* excontext, const char* username,
                                   const char* userid, const char* passwd, const char* ha1,
                                   const char* realm);
int eXosip_clear_authentication_info(struct eXosip_t* excontext);

// Returns the registration id (> 0) or a negative code.
int eXosip_register_build_initial_register(struct eXosip_t* excontext, const char* from,
                                           const char* proxy, const char* contact, int expires,
                                           osip_message_t** reg);
// The next REGISTER of a registration, with the credentials for its last challenge.
int eXosip_register_build_register(struct eXosip_t* excontext, int rid, int expires,
                                   osip_message_t** reg);
int eXosip_register_send_register(struct eXosip_t* excontext, int rid, osip_message_t* reg);

int eXosip_message_build_request(struct eXosip_t* excontext, osip_message_t** message,
                                 const char* method, const char* to, const char* from,
                                 const char* route);
// Returns the transaction id (> 0) or a negative code.
int eXosip_message_send_request(struct eXosip_t* excontext, osip_message_t* message);
int eXosip_message_build_answer(struct eXosip_t* excontext, int tid, int status,
                                osip_message_t** answer);
// A null answer is built with the status.
int eXosip_message_send_answer(struct eXosip_t* excontext, int tid, int status,
                               osip_message_t* answer);

int eXosip_call_build_initial_invite(struct eXosip_t* excontext, osip_message_t** invite,
                                     const char* to, const char* from, const char* route,
                                     const char* subject);
// Returns the call id (> 0) or a negative code.
int eXosip_call_send_initial_invite(struct eXosip_t* excontext, osip_message_t* invite);
int eXosip_call_set_reference(struct eXosip_t* excontext, int id, void* reference);
void* eXosip_call_get_reference(struct eXosip_t* excontext, int cid);
int eXosip_call_build_ack(struct eXosip_t* excontext, int did, osip_message_t** ack);
int eXosip_call_send_ack(struct eXosip_t* excontext, int did, osip_message_t* ack);
int eXosip_call_build_request(struct eXosip_t* excontext, int did, const char* method,
                              osip_message_t** request);
int eXosip_call_build_info(struct eXosip_t* excontext, int did, osip_message_t** request);
// Returns the transaction id (> 0) or a negative code.
int eXosip_call_send_request(struct eXosip_t* excontext, int did, osip_message_t* request);
int eXosip_call_build_answer(struct eXosip_t* excontext, int tid, int status,
                             osip_message_t** answer);
// A null answer is built with the status.
int eXosip_call_send_answer(struct eXosip_t* excontext, int tid, int status,
                            osip_message_t* answer);
// BYE on a confirmed dialog, CANCEL on an early outgoing call, a final refusal on an
// incoming call not yet answered.
int eXosip_call_terminate(struct eXosip_t* excontext, int cid, int did);

#ifdef __cplusplus
}
#endif
