/*
 * Pairs each SIP server of the current layer with a NetServerImpl, both known by the SIP server's
 * id. Creation makes the SIP server first, then the notifier and the wrapper, and registers the
 * wrapper last. Callers receive raw pointers that hold no reference, so they must not be used
 * after DestroyServer.
 */
#include "Signalling/Session/SokelDll.h"

#include <memory>
#include <new>

#include "Signalling/Session/SipLayer/ISipLayer.h"
#include "Signalling/Session/ISipNotifier.h"
#include "Signalling/Session/NetServerImpl.h"
#include "Signalling/Session/NetServerRegistry.h"
#include "Signalling/Session/SipLayer/SipServer.h"
#include "Signalling/Session/SokelLog.h"

namespace SOKEL_LIB {
namespace {

constexpr int kErrServerNotMade = -104;

}  // namespace

INetNotifier* SokelDll::m_lpINotifier = nullptr;

long SokelDll::Init() {
    CurrentSipLayer().Init();
    SokelLog::Init();
    return 0;
}

long SokelDll::Fini() { return CurrentSipLayer().Fini(); }

NetServer* SokelDll::CreateServer(const char* name, const char* localIp, int port, int protocol,
                                  const char* mask) {
    // The reason for a failure is dropped here; a caller that needs it uses CreateServerEx.
    int error = 0;
    return CreateServerEx(error, name, localIp, port, protocol, mask);
}

NetServer* SokelDll::CreateServerEx(int& error, const char* name, const char* localIp, int port,
                                    int protocol, const char* mask) {
    std::shared_ptr<SipServer> sip =
        CurrentSipLayer().CreateServerEx(&error, name, localIp, port, protocol, mask);
    if (!sip) return nullptr;
    std::unique_ptr<ISipNotifier> sipNotifier(new (std::nothrow) ISipNotifier());
    std::shared_ptr<NetServerImpl> server(new (std::nothrow) NetServerImpl());
    long id = sip->GetServerID();
    if (!sipNotifier || !server) {
        // Nothing would receive the SIP server's events: it goes rather than stay deaf.
        error = kErrServerNotMade;
        CurrentSipLayer().DestroyServer(id);
        return nullptr;
    }
    // The SIP server gets the plain pointer while the wrapper takes ownership on the next line.
    // The order matters: after the move sipNotifier is empty and get() would give null.
    sip->SetNotifier(sipNotifier.get());
    server->SetSipNotifier(std::move(sipNotifier));
    server->SetServerID(id);
    NetServerRegistry::Instance().Add(id, server);
    return server.get();
}

NetServer* SokelDll::GetServer(long id) { return NetServerRegistry::Instance().Find(id).get(); }

long SokelDll::DestroyServer(long id) {
    // This reference keeps the object alive through Remove, until the function returns.
    std::shared_ptr<NetServerImpl> server = NetServerRegistry::Instance().Find(id);
    if (!server) return -1;
    // The server is stopped before its sessions go, and its id stays registered until both steps
    // are done.
    server->Stop();
    server->DestroyAllSessions();
    NetServerRegistry::Instance().Remove(id);
    return 0;
}

}  // namespace SOKEL_LIB
