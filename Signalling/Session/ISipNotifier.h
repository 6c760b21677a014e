#pragma once
// The SIP events of one signalling server: the SIP layer's listen thread calls these; each
// finds the signalling server and the session of the SIP session and works on them.
#include <memory>

#include "Signalling/Session/SipLayer/INotifier.h"

namespace SOKEL_LIB {

class NetServerImpl;
class NetSessionImpl;

class ISipNotifier : public INotifier {
public:
    ISipNotifier() = default;
    ISipNotifier(const ISipNotifier&) = delete;
    ISipNotifier& operator=(const ISipNotifier&) = delete;

    // Answers to our REGISTER, and the login, repeated login and logout of a peer.
    int onRegister(SipSession* sip, int id, int isAnswer, int expires, const char* user,
                   const char* response, int result, int extra) override;
    int onMessage(SipSession* sip, int tid, const char* method, int mode, int code,
                  const char* body, int bodyLength) override;
    int onInvite(SipSession* sip, const char* subject, int call, int isAnswer, int result,
                 const char* body, int length) override;
    int onAck(SipSession* sip, int call, int isAnswer, int result, const char* body,
              int length) override;
    int onInfo(SipSession* sip, int call, int transaction, int isAnswer, int status,
               const char* body, int length) override;
    int onCallMessage(SipSession* sip, int call, int transaction, int isAnswer, int status,
                      const char* body, int length) override;
    int onBye(SipSession* sip, int call, int isAnswer, int status) override;

    // The server and session of a SIP session; false when either identifier is negative or
    // nothing is registered under it.
    static bool FindServer(SipSession* sip, std::shared_ptr<NetServerImpl>* server);
    static std::shared_ptr<NetSessionImpl> FindSession(SipSession* sip);

private:
    int PeerLogin(NetServerImpl& server, SipSession* sip, int id, const char* user,
                  const char* response);
    int PeerLogout(NetServerImpl& server, SipSession* sip, int id);
};

}  // namespace SOKEL_LIB
