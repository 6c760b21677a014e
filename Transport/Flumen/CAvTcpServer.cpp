/*
 * Routes the bytes of TCP connections to sessions and closes connections that no session claims. A
 * new connection is first matched by its peer's address; if that fails, its bytes queue in
 * connections_ until a hello names an SSRC, and then go to that session. A sweeper thread closes
 * those that stay unbound past the time limit, even silent ones. tableLock_ guards the queues and
 * is let go before calls to the manager, the notifier, a session or the TCP library.
 */
#include "Transport/Flumen/CAvTcpServer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

#include "Platform/Tarn/TcpServer.h"
#include "Platform/Win/ThreadName.h"
#include "Transport/Flumen/AvTransLog.h"
#include "Transport/Flumen/CAvSessionManager.h"
#include "Transport/Flumen/CAvTransSession.h"
#include "Transport/Flumen/IAvNotifer.h"
#include "Transport/Flumen/RtpHello.h"

using KvDOMAIN::InetAddress;
using std::chrono::milliseconds;

namespace {

std::atomic<double> g_timeScale{1.0};

milliseconds Scaled(milliseconds real) {
    const auto ms = static_cast<long long>(static_cast<double>(real.count()) * g_timeScale);
    // The floor of 1 ms matters for tiny factors: 10000 ms times 0.00001 is 0.1, which the cast
    // turns into 0.
    return milliseconds(ms > 0 ? ms : 1);
}

// The bytes behind a hello at the front, or all of them.
size_t MediaOffset(const char* data, size_t len) {
    const HelloReading hello = ReadHello(data, static_cast<int>(len));
    return hello.value > 0 ? hello.end : 0;
}

}  // namespace

void CAvTcpServer::SetTimeScale(double scale) { g_timeScale = scale > 0 ? scale : 1.0; }

CAvTcpServer::CAvTcpServer(IAvNotifer* notifier, CAvSessionManager* manager)
    : notifier_(notifier),
      manager_(manager),
      unboundTimeLimit_(Scaled(kUnboundTimeLimit)),
      tarn_(new TcpServer(this)) {
    sweeper_ = std::thread([this] {
        NameThisThread("fl-tcp-sweep");
        SweepLoop();
    });
}

CAvTcpServer::~CAvTcpServer() {
    {
        std::lock_guard<std::mutex> guard(sweepLock_);
        sweepStop_ = true;
    }
    sweepWake_.notify_all();
    // Joined before tarn_ goes, because a sweep in progress may still call tarn_->StopTcpSession
    // through Refuse.
    sweeper_.join();
    tarn_.reset();
}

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
    // An outgoing connection may already have its session, since CAvTcpClientSession stores the id
    // in Start; only the others are looked up by address.
    if (!manager_->SessionByConnection(connection)) BindByAddress(connection, remote);
    {
        std::lock_guard<std::mutex> guard(tableLock_);
        // The entry's clock starts here; bound stays false even if a session was just found, until
        // bytes arrive or a sweep notices.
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

std::string CAvTcpServer::TakePending(long connection) {
    std::string taken;
    std::lock_guard<std::mutex> guard(tableLock_);
    auto it = connections_.find(connection);
    if (it != connections_.end()) {
        it->second.bound = true;
        taken.swap(it->second.pending);
    }
    return taken;
}

void CAvTcpServer::Refuse(long connection, const char* reason) {
    {
        std::lock_guard<std::mutex> guard(tableLock_);
        auto it = connections_.find(connection);
        // Checked again under the lock: since the caller's check the connection may have closed,
        // been bound or been refused, and only one caller may log and stop it.
        if (it == connections_.end() || it->second.bound || it->second.refused) return;
        it->second.refused = true;
        // Swapping with a temporary frees the buffer; clear() would keep its capacity.
        std::string().swap(it->second.pending);
    }
    char text[128];
    std::snprintf(text, sizeof(text), "CAvTcpServer: connection %ld closed, %s", connection,
                  reason);
    AvTransLog(3, text);
    // Called without tableLock_: OnTcpSessionDisConnect takes that lock too, and a callback on
    // this thread would deadlock.
    tarn_->StopTcpSession(connection);
}

HelloReading CAvTcpServer::QueueUnbound(long connection, const char* data, int len,
                                        std::string& waiting) {
    HelloReading hello;
    const char* refusal = nullptr;
    {
        std::lock_guard<std::mutex> guard(tableLock_);
        auto it = connections_.find(connection);
        if (it == connections_.end() || it->second.refused) return hello;
        ConnectionEntry& entry = it->second;
        // Tested before the append, so the queue never passes the limit: with 1048000 bytes
        // waiting, 576 more are queued and 577 refused.
        if (entry.pending.size() + static_cast<size_t>(len) > kUnboundByteLimit) {
            refusal = "too many bytes without a hello";
        } else if (std::chrono::steady_clock::now() - entry.since >= unboundTimeLimit_) {
            refusal = "no hello in time";
        } else {
            entry.pending.append(data, static_cast<size_t>(len));
            // The hello may come in pieces: it is read from all the bytes so far.
            hello = ReadHello(entry.pending.data(), static_cast<int>(entry.pending.size()));
            // An unclosed hello, or one with the value 0, leaves the bytes in pending, to be read
            // again together with the next chunk.
            if (hello.closed && hello.value != 0) waiting.swap(entry.pending);
        }
    }
    if (refusal) Refuse(connection, refusal);
    return hello;
}

void CAvTcpServer::BindByHello(long connection, int ssrc, std::string media) {
    const long handle = manager_->SessionBySsrc(ssrc);
    manager_->Bind(handle, connection);
    notifier_->OnAvTcpBound(handle, connection, manager_->UserOf(handle));
    if (std::shared_ptr<CAvTransSession> session = manager_->SessionByConnection(connection)) {
        DeliverBound(connection, *session, media.data(), static_cast<int>(media.size()));
        return;
    }
    // No session has that SSRC: the hello is spent; what followed it waits on.
    std::lock_guard<std::mutex> guard(tableLock_);
    // The entry keeps its since, so a hello for an unknown SSRC buys no extra time; pending is
    // empty here, as QueueUnbound took it all out.
    auto it = connections_.find(connection);
    if (it != connections_.end() && !it->second.refused) it->second.pending.swap(media);
}

void CAvTcpServer::DeliverBound(long connection, CAvTransSession& session, const char* data,
                                int len) {
    // Bytes that waited for the session go first; the session is fed outside the table lock
    // (this connection's calls never overlap).
    const std::string waiting = TakePending(connection);
    // If 300 bytes waited and a hello ends at 20, the session gets the 280 behind it and then the
    // new chunk; the assembler needs the stream in order.
    const size_t from = MediaOffset(waiting.data(), waiting.size());
    if (waiting.size() > from) {
        session.OnReceiveData(waiting.data() + from, static_cast<int>(waiting.size() - from));
    }
    if (len <= 0) return;
    const size_t skip = MediaOffset(data, static_cast<size_t>(len));  // a repeated hello
    if (static_cast<size_t>(len) > skip) {
        session.OnReceiveData(data + skip, len - static_cast<int>(skip));
    }
}

void CAvTcpServer::OnReceiveData(long connection, const char* data, int len) {
    if (data == nullptr || len <= 0) return;
    std::shared_ptr<CAvTransSession> session = manager_->SessionByConnection(connection);
    if (!session) {
        // Tried again for each chunk of an unbound connection: a session for this address may have
        // been added after the connect.
        BindByAddress(connection, tarn_->GetRemoteAddr(connection));
        session = manager_->SessionByConnection(connection);
    }
    if (session) {
        DeliverBound(connection, *session, data, len);
        return;
    }
    std::string waiting;
    const HelloReading hello = QueueUnbound(connection, data, len, waiting);
    if (!waiting.empty()) BindByHello(connection, hello.value, waiting.substr(hello.end));
}

// Collects the overdue ids under tableLock_ and asks the manager about each afterwards, so no
// manager call runs under that lock. In between a connection may go away or be bound, which is why
// it is looked up anew.
void CAvTcpServer::CloseOverdue() {
    std::vector<long> overdue;
    {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> guard(tableLock_);
        for (const auto& [connection, entry] : connections_) {
            if (!entry.bound && !entry.refused && now - entry.since >= unboundTimeLimit_) {
                overdue.push_back(connection);
            }
        }
    }
    for (const long connection : overdue) {
        // Connections a session took without a word (outgoing ones, by address) are bound.
        if (manager_->SessionByConnection(connection)) {
            std::lock_guard<std::mutex> guard(tableLock_);
            auto it = connections_.find(connection);
            if (it != connections_.end()) it->second.bound = true;
            continue;
        }
        Refuse(connection, "no hello in time");
    }
}

void CAvTcpServer::SweepLoop() {
    // At the default limit of 10000 ms this is 1000 ms, so a silent connection is closed about 10
    // to 11 seconds after it came. The floor of 1 ms keeps a limit below 10 ms from giving a zero
    // wait.
    const milliseconds interval = std::max(unboundTimeLimit_ / 10, milliseconds(1));
    std::unique_lock<std::mutex> guard(sweepLock_);
    while (!sweepWake_.wait_for(guard, interval, [this] { return sweepStop_; })) {
        // Unlocked during the pass, so the destructor can set sweepStop_ meanwhile; wait_for tests
        // it before sleeping, so the stop is not missed.
        guard.unlock();
        CloseOverdue();
        guard.lock();
    }
}
