/*
 * Runs one server socket and keeps its sessions in two tables, by id and by remote address. The
 * receive thread reads the socket in batches and hands each datagram to the session registered for
 * its sender, or to the notifier with id -1. Calls from other threads meet it through separate
 * locks: sessionsLock_ for the ids, addressesLock_ for the remotes, sendLock_ for the descriptor
 * and local address. Sessions taken out of the id table are queued to a reaper thread, so that
 * letting go of them does not hold up the caller. Sending from the server socket needs a
 * successful Start first.
 */
#include "Transport/Birra/UdpServerImpl.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "Platform/Win/ThreadName.h"
#include "Transport/Birra/DatagramReader.h"
#include "Transport/Birra/IUdpNotifier.h"
#include "Transport/Birra/UdpAddress.h"
#include "Transport/Birra/UdpSession.h"

using KvDOMAIN::InetAddress;

namespace {

// Shared by all servers in the process and incremented before use, so the first id is 1 and two
// servers do not give out the same one.
std::atomic<long> g_lastSessionId{0};

// Asks for the whole size, beyond the system's default cap where the process may.
bool SetBufferSize(int fd, int forceOption, int option, int size) {
    // The forcing options need a privilege; without it the plain option is tried, which the kernel
    // silently caps at the system limit.
    return setsockopt(fd, SOL_SOCKET, forceOption, &size, sizeof(size)) == 0 ||
           setsockopt(fd, SOL_SOCKET, option, &size, sizeof(size)) == 0;
}

template <class F>
bool StartThreadUnlessRunning(std::thread& thread, F&& body) {
    // A joinable thread counts as running, and assigning over it would terminate the process.
    if (thread.joinable()) return true;
    try {
        thread = std::thread(std::forward<F>(body));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

UdpServerImpl::UdpServerImpl(IUdpNotifier* notifier) : notifier_(notifier) {}

UdpServerImpl::~UdpServerImpl() {
    Stop();
    JoinThreads();
}

long UdpServerImpl::Start(const InetAddress& local) {
    if (started_) return 0;
    // Held until Start returns, so a sender sees either no socket or a bound one.
    std::lock_guard<std::mutex> guard(sendLock_);
    local_ = local;
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return -106;
    if (!SetBufferSize(fd_, SO_RCVBUFFORCE, SO_RCVBUF, kSocketBufferSize) ||
        !SetBufferSize(fd_, SO_SNDBUFFORCE, SO_SNDBUF, kSocketBufferSize)) {
        close(fd_);
        fd_ = -1;
        return -111;
    }
    sockaddr_in sa;
    if (!birra::ToSockAddr(local, sa) ||
        bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
        close(fd_);
        fd_ = -1;
        return -102;
    }
    // Undoes what an earlier Stop left behind. With the flag, the wake event or the queue still in
    // the stopped state, the new threads would not run normally.
    stopReceive_ = false;
    wake_.Reset();
    reaperQueue_.Reopen();
    if (!StartThreadUnlessRunning(receiveThread_, [this] {
            NameThisThread("bi-srv-recv");
            ReceiveLoop();
        }) ||
        !StartThreadUnlessRunning(reaperThread_, [this] {
            NameThisThread("bi-reaper");
            ReaperLoop();
        })) {
        // The receive thread may already be running when the reaper fails to start, so both are
        // told to end and joined before the descriptor is closed.
        stopReceive_ = true;
        wake_.Signal();
        reaperQueue_.Close();
        JoinThreads();
        close(fd_);
        fd_ = -1;
        return -1;
    }
    // Dispatch drops datagrams until this is set.
    started_ = true;
    return 0;
}

long UdpServerImpl::Stop() {
    if (!started_) return 0;
    {
        std::unique_lock<std::shared_mutex> guard(addressesLock_);
        addresses_.clear();
    }
    std::vector<std::shared_ptr<UdpSession>> moved;
    {
        std::unique_lock<std::shared_mutex> guard(sessionsLock_);
        // Moved out under the lock but queued after it is released, so lookups by id are not held
        // up.
        for (auto& [id, session] : sessions_) moved.push_back(std::move(session));
        sessions_.clear();
    }
    for (auto& session : moved) reaperQueue_.Push(std::move(session));
    moved.clear();

    stopReceive_ = true;
    wake_.Signal();
    // Joined before the descriptor is closed, because the receive thread reads fd_ without
    // sendLock_ and must not poll a closed or reused number.
    if (receiveThread_.joinable()) receiveThread_.join();
    {
        std::lock_guard<std::mutex> guard(sendLock_);
        close(fd_);
        fd_ = -1;
    }
    started_ = false;
    // A closed queue still hands out what it holds, so the join waits until the reaper has
    // released the sessions queued above.
    reaperQueue_.Close();
    if (reaperThread_.joinable()) reaperThread_.join();
    return 0;
}

void UdpServerImpl::JoinThreads() {
    for (std::thread* t : {&receiveThread_, &reaperThread_}) {
        if (t->joinable()) t->join();
    }
}

long UdpServerImpl::GetLocalPort(int& port) const {
    std::lock_guard<std::mutex> guard(sendLock_);
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    if (fd_ < 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return -1;
    port = ntohs(sa.sin_port);
    return 0;
}

// Each datagram is handed on straight from the receive buffer: a media server sends a frame
// as a burst, and a hand-over to another thread would cost a wake-up per burst on top of the
// one of the receiving connection. The notifier only queues (UdpClientConSession, which
// wakes its thread once per frame), and the socket's 100 MiB buffer absorbs any pause.
void UdpServerImpl::ReceiveLoop() {
    DatagramReader reader;
    const DatagramReader::Sink sink = [this](const char* data, int len, const sockaddr_in& from) {
        Dispatch(data, len, from);
    };
    const DatagramReader::BatchEnd batchEnd = [this] { EndBatch(); };
    while (!stopReceive_) {
        // A persistent socket error would make poll return at once and the loop spin. The pause of
        // up to 100 ms prevents that, and waiting on the wake event lets a stop cut it short.
        if (reader.Read(fd_, wake_.Fd(), kReceiveWaitMs, sink, batchEnd) ==
            DatagramReader::Result::kError) {
            pollfd p{wake_.Fd(), POLLIN, 0};
            poll(&p, 1, 100);
        }
    }
    // Drops the cached session, so the finished thread keeps no session alive.
    last_ = LastSender();
}

void UdpServerImpl::Dispatch(const char* data, int len, const sockaddr_in& from) {
    if (!started_) return;
    // Consecutive datagrams of one sender share the converted address and the route: a burst of 30
    // in one batch costs one conversion and one lookup. A different address or port starts over.
    if (!last_.valid || last_.address.sin_addr.s_addr != from.sin_addr.s_addr ||
        last_.address.sin_port != from.sin_port) {
        last_.address = from;
        last_.from = birra::FromSockAddr(from);
        last_.valid = true;
        last_.routed = false;
    }
    // EndBatch clears only the route, so a sender continuing in the next batch is looked up again
    // but not converted again.
    if (!last_.routed) {
        std::shared_lock<std::shared_mutex> guard(addressesLock_);
        auto it = addresses_.find(last_.from);
        last_.session = it != addresses_.end() ? it->second : nullptr;
        last_.routed = true;
    }
    if (last_.session) {
        last_.session->Deliver(data, len);
    } else if (notifier_) {
        notifier_->OnReceiveData(-1, data, len, last_.from);
    }
}

// Sessions started or stopped meanwhile count from the next batch on.
void UdpServerImpl::EndBatch() {
    last_.routed = false;
    last_.session.reset();
    if (notifier_) notifier_->OnReceiveBatchEnd();
}

// Clearing the batch drops the queue's references; a session still held elsewhere lives until its
// last holder lets go. The loop ends once the queue is closed and empty.
void UdpServerImpl::ReaperLoop() {
    std::vector<std::shared_ptr<UdpSession>> batch;
    while (reaperQueue_.TakeAll(batch)) batch.clear();
}

std::shared_ptr<UdpSession> UdpServerImpl::FindSession(long id) const {
    std::shared_lock<std::shared_mutex> guard(sessionsLock_);
    auto it = sessions_.find(id);
    // The caller gets its own reference, so the session stays valid after the lock is released
    // even if its id is removed meanwhile.
    return it == sessions_.end() ? nullptr : it->second;
}

long UdpServerImpl::CreateUdpSession() {
    const long id = ++g_lastSessionId;
    InetAddress local;
    {
        std::lock_guard<std::mutex> guard(sendLock_);
        local = local_;
    }
    auto session = std::make_shared<UdpSession>(id, local, notifier_);
    // A failed Open uses up the id, and the session never enters the table.
    if (!session->Open()) return -1;
    std::unique_lock<std::shared_mutex> guard(sessionsLock_);
    sessions_[id] = std::move(session);
    return id;
}

long UdpServerImpl::DeleteUdpSession(long id) {
    std::shared_ptr<UdpSession> session;
    {
        std::unique_lock<std::shared_mutex> guard(sessionsLock_);
        auto it = sessions_.find(id);
        if (it == sessions_.end()) return 0;
        session = std::move(it->second);
        sessions_.erase(it);
    }
    // A closed reaper queue (a stopped server) releases it here instead.
    reaperQueue_.Push(std::move(session));
    return 0;
}

long UdpServerImpl::StartUdpSession(long id, const InetAddress& remote) {
    std::shared_ptr<UdpSession> session = FindSession(id);
    if (!session) return -1;
    // A connected session keeps its present remote; the one passed in is ignored and the result is
    // still 0.
    if (session->IsConnected()) return 0;
    session->Start(remote);
    std::unique_lock<std::shared_mutex> guard(addressesLock_);
    addresses_.emplace(remote, session);
    return 0;
}

long UdpServerImpl::StopUdpSession(long id) {
    std::shared_ptr<UdpSession> session = FindSession(id);
    if (!session) return -1;
    session->Stop();
    const InetAddress remote = session->GetRemote();
    std::unique_lock<std::shared_mutex> guard(addressesLock_);
    auto it = addresses_.find(remote);
    // The entry for this remote may belong to another session, which must go on receiving, so the
    // owner is compared before erasing.
    if (it != addresses_.end() && it->second == session) addresses_.erase(it);
    return 0;
}

long UdpServerImpl::SendData(long id, const char* data, int len, bool viaServerSocket) {
    if (viaServerSocket) {
        InetAddress remote;
        if (GetRemoteAddr(id, remote) != 0) return -1;
        return SendFromServerSocket(remote, data, len);
    }
    std::shared_ptr<UdpSession> session = FindSession(id);
    if (!session) return -1;
    if (data == nullptr || len <= 0) return -1;
    return session->Send(data, len);
}

long UdpServerImpl::SendTo(const InetAddress& to, const char* data, int len) {
    return SendFromServerSocket(to, data, len);
}

// Holds sendLock_ through the whole send, waits included. Senders therefore take turns, and Stop
// cannot close the descriptor under them.
long UdpServerImpl::SendFromServerSocket(const InetAddress& to, const char* data, int len) {
    std::lock_guard<std::mutex> guard(sendLock_);
    if (data == nullptr || len <= 0) return -1;
    sockaddr_in sa;
    // ToSockAddr accepts an empty IP as the wildcard, which suits bind but is no destination, so
    // it is refused here.
    if (fd_ < 0 || !birra::ToSockAddr(to, sa) || to.IP[0] == '\0') return -1;
    for (;;) {
        if (sendto(fd_, data, static_cast<size_t>(len), 0, reinterpret_cast<sockaddr*>(&sa),
                   sizeof(sa)) >= 0) {
            return 0;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;  // a failing send is not reported
        pollfd p{fd_, POLLOUT, 0};
        // A full socket buffer makes the caller wait for room. A timeout returns 0 and goes round
        // to sendto again, so kSendWaitMs limits one wait, not the whole call.
        const int ready = poll(&p, 1, kSendWaitMs);
        if (ready < 0 && errno != EINTR) return 0;
        if (ready > 0 && (p.revents & POLLOUT) == 0) return 0;  // socket error: dropped
    }
}

long UdpServerImpl::GetRemoteAddr(long id, InetAddress& out) const {
    std::shared_ptr<UdpSession> session = FindSession(id);
    if (!session) return -1;
    out = session->GetRemote();
    return 0;
}

long UdpServerImpl::GetLocalSendPort(long id, int& port) const {
    std::shared_ptr<UdpSession> session = FindSession(id);
    if (!session) return -1;
    // Reports the port of the session's own socket, not that of the server socket.
    return session->GetLocalPort(port);
}
