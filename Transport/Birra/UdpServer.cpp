/*
 * Forwards the public calls to the implementation object, which keeps sockets and threads out of
 * the public header. The trace log is separate from it: one per process, shared by all servers,
 * opened by Init and closed by Fini.
 */
#include "Transport/Birra/UdpServer.h"

#include <new>

#include "Transport/Birra/ScopeTraceLog.h"
#include "Transport/Birra/UdpServerImpl.h"

namespace {

ScopeTraceLog& BirraTrace() {
    // Constructed at the first call, so it does not depend on the order of static initialisation.
    static ScopeTraceLog log;
    return log;
}

}  // namespace

long UdpServer::Init() {
    BirraTrace().Open("Birra");
    return 0;
}

long UdpServer::Fini() {
    BirraTrace().Close();
    return 0;
}

// When the allocation fails impl_ stays null, and the instance methods then return kErrFailed.
UdpServer::UdpServer(IUdpNotifier* notifier) : impl_(new (std::nothrow) UdpServerImpl(notifier)) {}

// Defined here because unique_ptr needs the complete UdpServerImpl to delete it.
UdpServer::~UdpServer() = default;

long UdpServer::Start(KvDOMAIN::InetAddress local) {
    return impl_ ? impl_->Start(local) : kErrFailed;
}

long UdpServer::Stop() { return impl_ ? impl_->Stop() : kErrFailed; }

long UdpServer::GetLocalPort(int& port) const {
    return impl_ && impl_->IsStarted() ? impl_->GetLocalPort(port) : kErrFailed;
}

long UdpServer::CreateUdpSession() { return impl_ ? impl_->CreateUdpSession() : kErrFailed; }

long UdpServer::DeleteUdpSession(long id) {
    return impl_ ? impl_->DeleteUdpSession(id) : kErrFailed;
}

long UdpServer::StartUdpSession(long id, KvDOMAIN::InetAddress remote) {
    return impl_ ? impl_->StartUdpSession(id, remote) : kErrFailed;
}

long UdpServer::StopUdpSession(long id) { return impl_ ? impl_->StopUdpSession(id) : kErrFailed; }

long UdpServer::SendData(long id, const char* data, int len, bool viaServerSocket) {
    return impl_ ? impl_->SendData(id, data, len, viaServerSocket) : kErrFailed;
}

long UdpServer::SendTo(const KvDOMAIN::InetAddress& to, const char* data, int len) {
    return impl_ ? impl_->SendTo(to, data, len) : kErrFailed;
}

long UdpServer::GetRemoteAddr(long id, KvDOMAIN::InetAddress& out) const {
    return impl_ ? impl_->GetRemoteAddr(id, out) : kErrFailed;
}

long UdpServer::GetLocalSendPort(long id, int& port) const {
    return impl_ ? impl_->GetLocalSendPort(id, port) : kErrFailed;
}
