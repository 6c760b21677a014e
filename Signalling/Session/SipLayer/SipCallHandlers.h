#pragma once
// The listen thread's handlers of calls: the peer's INVITE, ACK, BYE and in-call INFO and
// MESSAGE, and the answers to our INVITE, BYE, INFO and MESSAGE. Only the 100 to an INVITE
// (and 421 to what no session owns) is sent here; the notifier's side sends the rest.
#include "Platform/SipStack/eXosip2.h"

class SipServiceImpl;

void InviteRequestHandle(eXosip_event_t* event, SipServiceImpl& server);
void InviteResponseHandle(eXosip_event_t* event, SipServiceImpl& server);
void InviteFailureHandle(eXosip_event_t* event, SipServiceImpl& server);
void AckRequestHandle(eXosip_event_t* event, SipServiceImpl& server);
void ByeRequestHandle(eXosip_event_t* event, SipServiceImpl& server);
void CallMessageRequestHandle(eXosip_event_t* event, SipServiceImpl& server);
void CallMessageResponseHandle(eXosip_event_t* event, SipServiceImpl& server);
