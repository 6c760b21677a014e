#pragma once
// The listen thread's answers to the requests outside calls that no session takes: OPTIONS
// (what we accept), SUBSCRIBE (no event package is offered) and any other method the stack
// passes on. A sender without a session gets the layer's refusal instead.
#include "Platform/SipStack/eXosip2.h"

class SipServiceImpl;

void OptionsRequestHandle(eXosip_event_t* event, SipServiceImpl& server);
void SubscribeRequestHandle(eXosip_event_t* event, SipServiceImpl& server);
void OtherRequestHandle(eXosip_event_t* event, SipServiceImpl& server);
