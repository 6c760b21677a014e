#include "Transport/Flumen/CAvTcpServer.h"

#include "Platform/Tarn/TcpServer.h"
#include "Transport/Flumen/CAvSessionManager.h"
#include "Transport/Flumen/CAvTransSession.h"
#include "Transport/Flumen/IAvNotifer.h"
#include "Transport/Flumen/RtpHello.h"

using KvDOMAIN::InetAddress;

CAvTcpServer::CAvTcpServer(IAvNotifer* notifier, CAvSessionManager* manager)
    : notifier_(notifier), manager_(manager), tarn_(new TcpServer(this)) {}

CAvTcpServer::~CAvTcpServer() { tarn_.reset(); }

int CAvTcpServer::StartListen(const InetAddress& local) {
    if (!tarn_) return kErrNoTarn;
    return tarn_->Start(local);
}

int CAvTcpServer::StopListen() { return tarn_ ? tarn_->Stop() : kErrNoTarn; }

int CAvTcpServer::GetListenPort() const { return tarn_ ? tarn_->GetListenAddr().Port : -1; }

long CAvTcpServer::SendRtp(long connection, const char* data, int len, int ssrc, int payloadType,
                           int extension) {
    return packetizer_.SendFrame(data, len, ssrc, payloadType, extension,
                                 [this, connection](const char* packet, int size) -> long {
                                     return tarn_->SendData(connection, packet, size);
                                 });
}

void CAvTcpServer::BindByAddress(long connection, const InetAddress& remote) {
    const long handle = manager_->TcpServerSessionByAddress(remote);
    if (handle < 0) return;
    manager_->Bind(handle, connection);
    notifier_->OnAvTcpBound(handle, connection, manager_->UserOf(handle));
}

void CAvTcpServer::OnTcpSessionConnect(long connection, InetAddress remote) {
    if (!manager_->SessionByConnection(connection)) BindByAddress(connection, remote);
    {
        std::lock_guard<std::mutex> guard(tableLock_);
        connections_.emplace(connection, ConnectionEntry());
    }
    notifier_->OnConnect(connection, remote);
}

int CAvTcpServer::OnTcpSessionDisConnect(long connection) {
    {
        std::lock_guard<std::mutex> guard(tableLock_);
        connections_.erase(connection);
    }
    return static_cast<int>(notifier_->OnAvTcpClosed(manager_->HandleOfConnection(connection)));
}

void CAvTcpServer::OnTcpSessionEvent(long connection, int code) {
    if (code == TcpServer::kEventSendActive) {
        notifier_->OnSendActive(manager_->HandleOfConnection(connection));
    }
}

std::deque<std::string> CAvTcpServer::TakePending(long connection) {
    std::deque<std::string> taken;
    std::lock_guard<std::mutex> guard(tableLock_);
    auto it = connections_.find(connection);
    if (it != connections_.end()) taken.swap(it->second.pending);
    return taken;
}

void CAvTcpServer::Queue(long connection, const char* data, int len) {
    std::lock_guard<std::mutex> guard(tableLock_);
    auto it = connections_.find(connection);
    if (it != connections_.end()) it->second.pending.emplace_back(data, static_cast<size_t>(len));
}

void CAvTcpServer::OnReceiveData(long connection, const char* data, int len) {
    std::shared_ptr<CAvTransSession> session = manager_->SessionByConnection(connection);
    if (!session) {
        BindByAddress(connection, tarn_->GetRemoteAddr(connection));
        session = manager_->SessionByConnection(connection);
    }
    const HelloReading hello = ReadHello(data, len);
    int skip = 0;  // bytes of a hello at the front of the chunk
    if (session) {
        if (hello.value > 0) skip = static_cast<int>(hello.end);  // a repeated hello
    } else {
        if (hello.value == 0) {
            Queue(connection, data, len);
            return;
        }
        const long handle = manager_->SessionBySsrc(hello.value);
        manager_->Bind(handle, connection);
        notifier_->OnAvTcpBound(handle, connection, manager_->UserOf(handle));
        session = manager_->SessionByConnection(connection);
        if (!session) return;
        skip = static_cast<int>(hello.end);
    }
    // Chunks that waited for the session go first, in order, all of them at once; the
    // session is fed outside the table lock (this connection's calls never overlap).
    for (const std::string& chunk : TakePending(connection)) {
        const int size = static_cast<int>(chunk.size());
        const HelloReading old = ReadHello(chunk.data(), size);
        const int from = old.value > 0 ? static_cast<int>(old.end) : 0;
        if (size > from) session->OnReceiveData(chunk.data() + from, size - from);
    }
    if (len > skip) session->OnReceiveData(data + skip, len - skip);
}
