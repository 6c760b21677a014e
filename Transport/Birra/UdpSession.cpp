/*
 * Runs one UDP socket with up to two threads: one reports the datagrams read from it to the
 * notifier, the other drains a queue of outgoing blocks to the stored remote address. Open makes
 * the socket and the receive thread, Start stores the remote that SendBatch copies for each batch,
 * and Send queues a block. Blocks queued before Open wait, and Open then starts the sender for
 * them. remoteLock_ covers the remote address, senderLock_ the decision to start the sender. Stop
 * ends only the connected state; threads and socket last until the destructor.
 */
#include "Transport/Birra/UdpSession.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "Platform/Win/ThreadName.h"
#include "Transport/Birra/DatagramReader.h"
#include "Transport/Birra/IUdpNotifier.h"
#include "Transport/Birra/UdpAddress.h"

using KvDOMAIN::InetAddress;

namespace {

// The most datagrams one sendmmsg call is given; it also sizes the two arrays SendBatch keeps on
// its stack.
constexpr int kSendBatch = 32;

// Turns the system_error that std::thread throws when no thread can be created into false, so that
// callers can answer with a code.
template <class F>
bool StartThread(std::thread& thread, F&& body) {
    try {
        thread = std::thread(std::forward<F>(body));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace

UdpSession::UdpSession(long id, const InetAddress& local, IUdpNotifier* notifier)
    : id_(id), local_(local), notifier_(notifier) {}

UdpSession::~UdpSession() {
    Stop();
    {
        std::lock_guard<std::mutex> guard(senderLock_);
        open_ = false;  // no send thread starts from here on
    }
    sendQueue_.Close();
    if (sendThread_.joinable()) sendThread_.join();
    // The flag goes before the signal: a receive loop woken by the event then finds it true and
    // leaves instead of polling again.
    stopReceive_ = true;
    wake_.Signal();
    if (receiveThread_.joinable()) receiveThread_.join();
    if (fd_ >= 0) close(fd_);
}

// After a failure, whatever was already made stays in the object and is released by the
// destructor.
bool UdpSession::Open() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0 || wake_.Fd() < 0) return false;
    int size = kSocketBufferSize;
    // SO_SNDBUFFORCE may pass the system's limit but needs CAP_NET_ADMIN. Without that right the
    // plain option is tried, which the kernel caps at its limit without an error.
    if (setsockopt(fd_, SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof(size)) != 0 &&
        setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)) != 0) {
        return false;
    }
    InetAddress any(local_.IP, 0);
    sockaddr_in sa;
    if (!birra::ToSockAddr(any, sa) ||
        bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) != 0) {
        return false;
    }
    if (!StartThread(receiveThread_, [this] {
            NameThisThread("bi-recv");
            SocketReceiveLoop();
        }))
        return false;
    std::lock_guard<std::mutex> guard(senderLock_);
    open_ = true;
    // An empty queue needs no thread yet and counts as success.
    return sendQueue_.Size() == 0 || StartSender();
}

bool UdpSession::StartSender() {
    if (sendThread_.joinable()) return true;
    if (!StartThread(sendThread_, [this] {
            NameThisThread("bi-send");
            SendLoop();
        }))
        return false;
    // Set last: once it is true, Send skips senderLock_, which it may do only when the thread
    // exists.
    senderRunning_.store(true);
    return true;
}

void UdpSession::Start(const InetAddress& remote) {
    if (connected_) return;
    {
        std::lock_guard<std::mutex> guard(remoteLock_);
        remote_ = remote;
        // A remote that cannot be converted or has an empty IP still connects the session, but
        // SendBatch then drops what is queued.
        remoteValid_ = birra::ToSockAddr(remote, remoteAddr_) && remote.IP[0] != '\0';
    }
    // Set after the remote is stored, so that a Deliver that sees it true reads the new address.
    connected_ = true;
}

bool UdpSession::Stop() {
    // The exchange lets one caller win when Stop runs on several threads or again from the
    // destructor.
    if (!connected_.exchange(false)) return false;
    if (notifier_) notifier_->OnUdpSessionDisConnect(id_);
    return true;
}

InetAddress UdpSession::GetRemote() const {
    std::lock_guard<std::mutex> guard(remoteLock_);
    return remote_;
}

int UdpSession::GetLocalPort(int& port) const {
    sockaddr_in sa{};
    socklen_t len = sizeof(sa);
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) {
        port = -1;
        return -1;
    }
    port = ntohs(sa.sin_port);
    return port == 0 ? -1 : 0;
}

void UdpSession::Deliver(const char* data, int len) {
    if (connected_ && notifier_) notifier_->OnReceiveData(id_, data, len, GetRemote());
}

int UdpSession::Send(const char* data, int len) {
    if (senderRunning_.load()) return Queue(data, len);
    // Queued under the lock that Open takes, so that Open sees what came before it; the thread
    // starts before the datagram is queued, so that a refused thread refuses the datagram too.
    std::lock_guard<std::mutex> guard(senderLock_);
    if (open_ && !StartSender()) return -1;
    return Queue(data, len);
}

// The count includes the new datagram: the 8,192nd waiting one is queued and answers -109, a
// warning and no refusal. With 10,240 waiting, the next is refused with -108.
int UdpSession::Queue(const char* data, int len) {
    size_t count = 0;
    switch (sendQueue_.Push(std::unique_ptr<CDataBlock>(new CDataBlock(data, len)), kSendQueueLimit,
                            &count)) {
        case QueuePush::kFull:
            return -108;
        case QueuePush::kClosed:
            return -1;
        case QueuePush::kQueued:
            break;
    }
    return count >= kSendQueueHigh ? -109 : 0;
}

void UdpSession::SendLoop() {
    std::vector<std::unique_ptr<CDataBlock>> batch;
    while (sendQueue_.TakeAll(batch)) SendBatch(batch);
}

// Waits until the socket can take a datagram; false when the session is going away or the
// socket failed.
bool UdpSession::WaitWritable() {
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {wake_.Fd(), POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0 && fds[1].revents == 0 && (fds[0].revents & POLLOUT) != 0;
    }
}

void UdpSession::SendBatch(std::vector<std::unique_ptr<CDataBlock>>& batch) {
    sockaddr_in to;
    {
        // Copied so that the lock is not held while sending; a new remote takes effect with the
        // next batch.
        std::lock_guard<std::mutex> guard(remoteLock_);
        if (!remoteValid_) return;  // nowhere to send: dropped
        to = remoteAddr_;
    }
    mmsghdr messages[kSendBatch];
    iovec iov[kSendBatch];
    size_t next = 0;
    while (next < batch.size()) {
        const int n = static_cast<int>(std::min<size_t>(kSendBatch, batch.size() - next));
        for (int i = 0; i < n; ++i) {
            const CDataBlock& block = *batch[next + static_cast<size_t>(i)];
            iov[i] = {const_cast<char*>(block.Data()), static_cast<size_t>(block.Length())};
            messages[i] = mmsghdr{};
            messages[i].msg_hdr.msg_name = &to;
            messages[i].msg_hdr.msg_namelen = sizeof(to);
            messages[i].msg_hdr.msg_iov = &iov[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int sent = sendmmsg(fd_, messages, static_cast<unsigned>(n), 0);
        if (sent > 0) {
            // The kernel may take fewer than offered. With 40 blocks n is 32; if 20 of them leave,
            // next is 20 and the following round offers the other 20.
            next += static_cast<size_t>(sent);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!WaitWritable()) return;
        } else if (errno != EINTR) {
            ++next;  // a socket error drops the datagram
        }
    }
}

// Unlike Deliver, this reports datagrams whether or not the session is connected, and with the
// address they really came from, which need not be the remote.
void UdpSession::SocketReceiveLoop() {
    DatagramReader reader;
    const DatagramReader::Sink sink = [this](const char* data, int len, const sockaddr_in& from) {
        if (notifier_) notifier_->OnReceiveData(id_, data, len, birra::FromSockAddr(from));
    };
    const DatagramReader::BatchEnd batchEnd = [this] {
        if (notifier_) notifier_->OnReceiveBatchEnd();
    };
    while (!stopReceive_) {
        if (reader.Read(fd_, wake_.Fd(), -1, sink, batchEnd) == DatagramReader::Result::kError) {
            // A socket that reports an error without data is polled again; the wake event
            // still ends the loop.
            pollfd p{wake_.Fd(), POLLIN, 0};
            poll(&p, 1, 100);
        }
    }
}
