#pragma once
// The listen thread's handlers of REGISTER: a peer's, which we challenge and report, and
// the answers to ours, which we answer with credentials once.
#include "Platform/SipStack/eXosip2.h"

class SipServiceImpl;

void RegisterRequestHandle(eXosip_event_t* event, SipServiceImpl& server);
// status: that of the answer; 421 when the REGISTER got none.
void RegisterReposneHandle(eXosip_event_t* event, SipServiceImpl& server, int status);
