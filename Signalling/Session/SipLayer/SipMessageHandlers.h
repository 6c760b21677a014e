#pragma once
// The listen thread's handlers of MESSAGE, NOTIFY and DO outside calls: the peer's request
// and the answer to ours, both reported with INotifier::onMessage.
#include "Platform/SipStack/eXosip2.h"

class SipServiceImpl;

// method: "NOTIFY", "DO" or "MESSAGE".
void MessageRequestHandle(const char* method, eXosip_event_t* event, SipServiceImpl& server);
void MessageResponseHandle(eXosip_event_t* event, SipServiceImpl& server);
