#pragma once
// The events of one SIP server, as its listen thread reports them: one call at a time, in the
// order the stack queued them, never while the stack's lock is held, so that an operation
// may call back into any SipSession. Texts are valid only during the call; the results are
// ignored.
class SipSession;

class INotifier {
public:
    virtual ~INotifier() = default;

    // isAnswer 1: the answer to our REGISTER (id = registration id, expires 0, user and
    // response null). isAnswer 0: a peer's REGISTER (id = its transaction id); result 0 a
    // login or logout (expires 0), -1106 the session that a newer login replaced.
    virtual int onRegister(SipSession* session, int id, int isAnswer, int expires, const char* user,
                           const char* response, int result, int extra) = 0;
    // MESSAGE, NOTIFY or DO outside a call, from the peer (isAnswer 0) or the answer to ours.
    virtual int onMessage(SipSession* session, int transactionId, const char* method, int isAnswer,
                          int result, const char* body, int length) = 0;
    virtual int onInvite(SipSession* session, const char* subject, int callId, int isAnswer,
                         int result, const char* body, int length) = 0;
    virtual int onAck(SipSession* session, int callId, int one, int zero, const char* body,
                      int length) = 0;
    virtual int onInfo(SipSession* session, int callId, int transactionId, int isAnswer, int result,
                       const char* body, int length) = 0;
    virtual int onCallMessage(SipSession* session, int callId, int transactionId, int isAnswer,
                              int result, const char* body, int length) = 0;
    virtual int onBye(SipSession* session, int callId, int isAnswer, int result) = 0;
};
