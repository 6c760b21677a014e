/*
 * Runs TCP connections over Boost.Asio on two threads of its own and tells an ITcpNotifier what
 * happens to them. An id maps to an Entry, which holds the strand, and the Entry to the Link of
 * its latest start, which holds the socket and buffers. Calls on an id look it up under the table
 * lock, change the Link under its own lock and post the socket work to the strand. There LinkUp
 * reports the connect and sets Read and WriteNext going, and Close ends both and reports the
 * disconnect.
 */
#include "Platform/Tarn/TcpServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <cerrno>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Win/ThreadName.h"

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Strand = asio::strand<asio::io_context::executor_type>;
using KvDOMAIN::InetAddress;

namespace {

// Shared by all servers of the process and incremented before use, so two servers never give out
// the same id.
std::atomic<long> g_lastConnectionId{0};
thread_local bool t_onTarnThread = false;

// Each io thread runs an io_context of its own and each connection stays on one of them, so
// that a read completes, and its callback runs, on the thread that waited for it: threads
// sharing one io_context wake one another for every completion.
constexpr int kIoThreads = 2;
constexpr size_t kReadSize = 64 * 1024;

// Takes only a dotted IPv4 address and looks up no names: 192.168.1 has three parts and fails. On
// failure endpoint stays as it was.
bool ToEndpoint(const InetAddress& address, tcp::endpoint& endpoint) {
    boost::system::error_code ec;
    const asio::ip::address_v4 ip = asio::ip::make_address_v4(address.IP, ec);
    if (ec) return false;
    endpoint = tcp::endpoint(ip, address.Port);
    return true;
}

InetAddress FromEndpoint(const tcp::endpoint& endpoint) {
    return InetAddress(endpoint.address().to_string().c_str(), endpoint.port(), 0);
}

// A non-blocking connect bounded by a timeout, done on the caller's thread so that no
// strand waits for it; the descriptor is handed to the strand once connected.
int ConnectWithTimeout(const tcp::endpoint& endpoint, int timeoutMs) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(endpoint.port());
    sa.sin_addr.s_addr = htonl(endpoint.address().to_v4().to_uint());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa)) == 0) return fd;
    if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof(error);
        // A ready descriptor only means that the attempt has ended, so SO_ERROR must be asked as
        // well: a refused connect also makes poll return 1, but leaves ECONNREFUSED there. A
        // timeout makes poll return 0.
        if (::poll(&p, 1, timeoutMs) == 1 &&
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
            return fd;
        }
    }
    ::close(fd);
    return -1;
}

// A Link only moves forward, to kClosed at last; a restart of the id gets a new Link, so late
// handlers of the old one find kClosed and give up.
enum class LinkState { kConnecting, kUp, kClosed };

// One start of a connection id. Its socket is touched only on the id's strand.
struct Link {
    explicit Link(asio::io_context& io, bool isBackground) : socket(io), background(isBackground) {}

    tcp::socket socket;
    const bool background;  // a failed connect is reported as a disconnect
    std::mutex lock;
    LinkState state = LinkState::kConnecting;  // guarded by lock
    bool writing = false;                      // guarded by lock
    bool refused = false;                      // guarded by lock; data refused since the last drain
    bool stopping = false;                     // guarded by lock; a close is on its way
    std::vector<char> backlog;                 // guarded by lock
    InetAddress remote;                        // guarded by lock
    InetAddress local;                         // guarded by lock
    // The running async_write points into these bytes, so they must not change until its handler
    // runs; new data goes to backlog meanwhile.
    std::vector<char> inFlight;                // strand only
    std::unique_ptr<char[]> readBuffer{new char[kReadSize]};  // strand only

    bool IsUp() {
        std::lock_guard<std::mutex> guard(lock);
        return state == LinkState::kUp;
    }
};

// A connection id: its strand outlives every start, so that the disconnect of one start is
// always reported before the connect of the next.
struct Entry {
    Entry(asio::io_context& context, bool isOutgoing)
        : io(context), strand(asio::make_strand(context)), outgoing(isOutgoing) {}
    asio::io_context& io;  // the io thread of every start of the id
    Strand strand;
    const bool outgoing;
    std::shared_ptr<Link> link;  // guarded by the table lock; null before the first start
};

using EntryPtr = std::shared_ptr<Entry>;
using LinkPtr = std::shared_ptr<Link>;

}  // namespace

// listenLock, tableLock and a Link's lock are taken one at a time, never nested, and the notifier
// is called with none of them held. Keep it so: a callback may call SendData or StopTcpSession,
// which take these locks again.
struct TcpServer::Impl {
    explicit Impl(ITcpNotifier* n);
    ~Impl();

    int Start(const InetAddress& local);
    int Stop();
    void Accept();
    EntryPtr FindEntry(long id, LinkPtr* link) const;
    int StartTcpSession(long id, const InetAddress& remote, bool background);
    int SendData(long id, const char* data, int len);
    void LinkUp(long id, const EntryPtr& entry, const LinkPtr& link, int fd);
    void Read(long id, const EntryPtr& entry, const LinkPtr& link);
    void WriteNext(long id, const EntryPtr& entry, const LinkPtr& link);
    void Close(long id, const EntryPtr& entry, const LinkPtr& link);
    void PostClose(long id, const EntryPtr& entry, const LinkPtr& link);

    // An io_context with the one thread that runs it (the hint 1 tells Asio so: it then
    // never looks for another thread to wake).
    struct IoThread {
        asio::io_context io{1};
        asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
        std::thread thread;
    };
    asio::io_context& NextIo();
    // A pending accept holds a socket of another io_context; the array's last element goes
    // first, while the sockets' own io_contexts stand.
    asio::io_context& AcceptIo() { return ioThreads[kIoThreads - 1].io; }

    ITcpNotifier* const notifier;
    // Must stay ahead of acceptStrand and acceptor: they are built from an io_context in it and
    // have to be destroyed before it.
    IoThread ioThreads[kIoThreads];
    std::atomic<unsigned> nextIo{0};
    Strand acceptStrand;
    tcp::acceptor acceptor;  // acceptStrand only, once listening
    mutable std::mutex listenLock;
    bool listening = false;  // guarded by listenLock
    InetAddress listenAddr;  // guarded by listenLock
    mutable std::mutex tableLock;
    std::map<long, EntryPtr> table;  // guarded by tableLock
    std::atomic<int> connectTimeoutMs{5000};
};

TcpServer::Impl::Impl(ITcpNotifier* n)
    : notifier(n),
      acceptStrand(asio::make_strand(AcceptIo())),
      acceptor(AcceptIo()) {
    // Started in the body, when all members are built. The work guard keeps run() from returning
    // while a context has nothing to do.
    for (IoThread& t : ioThreads) {
        t.thread = std::thread([&io = t.io] {
            NameThisThread("tarn-io");
            t_onTarnThread = true;
            io.run();
        });
    }
}

// Stop comes first because it needs running threads to close the connections and report them. Only
// after the joins is no handler left that could use the table or the notifier.
TcpServer::Impl::~Impl() {
    Stop();
    for (IoThread& t : ioThreads) {
        t.work.reset();
        t.io.stop();
    }
    for (IoThread& t : ioThreads) t.thread.join();
    std::lock_guard<std::mutex> guard(tableLock);
    table.clear();
}

asio::io_context& TcpServer::Impl::NextIo() {
    return ioThreads[nextIo.fetch_add(1, std::memory_order_relaxed) % kIoThreads].io;
}

int TcpServer::Impl::Start(const InetAddress& local) {
    std::lock_guard<std::mutex> guard(listenLock);
    if (listening) return 0;
    tcp::endpoint endpoint;
    if (!ToEndpoint(local, endpoint)) return kErrBadAddress;
    boost::system::error_code ec;
    // Each step runs only if the ones before it succeeded, and a failure closes the acceptor so
    // that a later Start can open it again.
    acceptor.open(tcp::v4(), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        boost::system::error_code ignored;
        acceptor.close(ignored);
        return kErrListenFailed;
    }
    listenAddr = FromEndpoint(acceptor.local_endpoint(ec));
    listening = true;
    asio::post(acceptStrand, [this] { Accept(); });
    return 0;
}

// Keeps one accept pending and calls itself again from the handler. The Entry and Link are made
// ahead of the connection because async_accept fills link->socket, whose io_context is fixed when
// it is built.
void TcpServer::Impl::Accept() {
    auto entry = std::make_shared<Entry>(NextIo(), false);
    auto link = std::make_shared<Link>(entry->io, false);
    acceptor.async_accept(
        link->socket,
        asio::bind_executor(acceptStrand, [this, entry, link](boost::system::error_code ec) {
            if (ec == asio::error::operation_aborted) return;  // the acceptor was closed
            if (!ec) {
                const long id = ++g_lastConnectionId;
                {
                    // Entered in the table before LinkUp is posted, so that the connect callback
                    // can already use the id.
                    std::lock_guard<std::mutex> guard(tableLock);
                    entry->link = link;
                    table[id] = entry;
                }
                asio::post(entry->strand, [this, id, entry, link] { LinkUp(id, entry, link, -1); });
            }
            Accept();
        }));
}

// Posts a close to the accept strand and to the strand of each started id, then waits for all of
// them. Since Close reports the disconnect itself, the caller must not hold a lock that a callback
// needs.
int TcpServer::Impl::Stop() {
    std::vector<std::future<void>> done;
    {
        std::lock_guard<std::mutex> guard(listenLock);
        if (listening) {
            auto closed = std::make_shared<std::promise<void>>();
            done.push_back(closed->get_future());
            asio::post(acceptStrand, [this, closed] {
                boost::system::error_code ignored;
                acceptor.close(ignored);
                closed->set_value();
            });
            listening = false;
        }
    }
    std::vector<std::pair<long, EntryPtr>> entries;
    {
        std::lock_guard<std::mutex> guard(tableLock);
        for (auto it = table.begin(); it != table.end();) {
            entries.emplace_back(it->first, it->second);
            it = it->second->outgoing ? std::next(it) : table.erase(it);
        }
    }
    for (auto& [id, entry] : entries) {
        LinkPtr link;
        {
            std::lock_guard<std::mutex> guard(tableLock);
            link = entry->link;
        }
        if (!link) continue;
        auto closed = std::make_shared<std::promise<void>>();
        done.push_back(closed->get_future());
        asio::post(entry->strand, [this, id = id, entry = entry, link, closed] {
            Close(id, entry, link);
            closed->set_value();
        });
    }
    // A strand of ours cannot wait for the others: it may be the one they need.
    if (!t_onTarnThread) {
        for (auto& f : done) f.wait();
    }
    return 0;
}

// Hands out shared pointers, so an entry stays valid after its id is deleted. A found id can still
// give a null link, when it was never started; callers that use the link must check it.
EntryPtr TcpServer::Impl::FindEntry(long id, LinkPtr* link) const {
    std::lock_guard<std::mutex> guard(tableLock);
    auto it = table.find(id);
    if (it == table.end()) return nullptr;
    if (link) *link = it->second->link;
    return it->second;
}

// Swaps in a new Link, posts the close of the old one and then connects. The strand runs its
// handlers in posting order, so the old disconnect is reported ahead of the new connect. The
// checks come first: a bad address leaves a running connection alone.
int TcpServer::Impl::StartTcpSession(long id, const InetAddress& remote, bool background) {
    LinkPtr old;
    EntryPtr entry = FindEntry(id, &old);
    if (!entry || !entry->outgoing) return kErrUnknownConnection;
    tcp::endpoint endpoint;
    if (!ToEndpoint(remote, endpoint)) return kErrBadAddress;

    auto link = std::make_shared<Link>(entry->io, background);
    {
        std::lock_guard<std::mutex> guard(tableLock);
        entry->link = link;
    }
    if (old) PostClose(id, entry, old);

    if (background) {
        asio::post(entry->strand, [this, id, entry, link, endpoint] {
            {
                std::lock_guard<std::mutex> guard(link->lock);
                // Another thread may have stopped the id between the swap and this post; its close
                // then ran first and has reported the disconnect.
                if (link->state != LinkState::kConnecting) return;
            }
            link->socket.async_connect(
                endpoint, asio::bind_executor(
                              entry->strand, [this, id, entry, link](boost::system::error_code ec) {
                                  {
                                      std::lock_guard<std::mutex> guard(link->lock);
                                      if (link->state != LinkState::kConnecting) return;
                                  }
                                  if (ec) {
                                      Close(id, entry, link);
                                  } else {
                                      LinkUp(id, entry, link, -1);
                                  }
                              }));
        });
        return 0;
    }

    const int fd = ConnectWithTimeout(endpoint, connectTimeoutMs.load());
    if (fd < 0) {
        // Marked closed without Close, so no disconnect is reported: the return value tells the
        // caller. Later SendData calls get kErrNotConnected.
        std::lock_guard<std::mutex> guard(link->lock);
        link->state = LinkState::kClosed;
        return kErrConnectFailed;
    }
    asio::post(entry->strand, [this, id, entry, link, fd] { LinkUp(id, entry, link, fd); });
    return 0;
}

// Runs on the strand for accepted and outgoing links. A non-negative fd is a connected descriptor
// that the socket does not own yet; -1 means link->socket is connected itself.
void TcpServer::Impl::LinkUp(long id, const EntryPtr& entry, const LinkPtr& link, int fd) {
    {
        std::lock_guard<std::mutex> guard(link->lock);
        if (link->state == LinkState::kClosed) {
            if (fd >= 0) ::close(fd);
            return;
        }
    }
    boost::system::error_code ec;
    if (fd >= 0) {
        link->socket.assign(tcp::v4(), fd, ec);
        if (ec) {
            ::close(fd);
            Close(id, entry, link);
            return;
        }
    }
    // Media packets go out as they are made.
    link->socket.set_option(tcp::no_delay(true), ec);
    const InetAddress remote = FromEndpoint(link->socket.remote_endpoint(ec));
    const InetAddress local = FromEndpoint(link->socket.local_endpoint(ec));
    bool startWriting = false;
    {
        std::lock_guard<std::mutex> guard(link->lock);
        link->state = LinkState::kUp;
        link->remote = remote;
        link->local = local;
        // SendData starts no write while connecting, so bytes queued by then need their first
        // WriteNext from here.
        if (!link->backlog.empty() && !link->writing) {
            link->writing = true;
            startWriting = true;
        }
    }
    // Comes after kUp and the addresses are set, so the callback can send and ask for them, and
    // before the first Read, so no data can overtake it.
    if (notifier) notifier->OnTcpSessionConnect(id, remote);
    if (startWriting) WriteNext(id, entry, link);
    Read(id, entry, link);
}

// Reads again only after OnReceiveData has returned, so the one buffer is never overwritten under
// the callback, and a slow callback holds back its own peer. 150000 bytes take at least three
// rounds, such as 65536, 65536 and 18928.
void TcpServer::Impl::Read(long id, const EntryPtr& entry, const LinkPtr& link) {
    link->socket.async_read_some(
        asio::buffer(link->readBuffer.get(), kReadSize),
        asio::bind_executor(
            entry->strand, [this, id, entry, link](boost::system::error_code ec, size_t n) {
                if (!link->IsUp()) return;  // closed meanwhile; Close has reported it
                if (ec || n == 0) {
                    Close(id, entry, link);
                    return;
                }
                if (notifier)
                    notifier->OnReceiveData(id, link->readBuffer.get(), static_cast<int>(n));
                Read(id, entry, link);
            }));
}

int TcpServer::Impl::SendData(long id, const char* data, int len) {
    if (data == nullptr || len <= 0) return kErrBadArgument;
    LinkPtr link;
    EntryPtr entry = FindEntry(id, &link);
    if (!entry) return kErrUnknownConnection;
    if (!link) return kErrNotConnected;
    bool startWriting = false;
    {
        std::lock_guard<std::mutex> guard(link->lock);
        if (link->state == LinkState::kClosed || link->stopping) return kErrNotConnected;
        // Bytes in flight do not count, only those in the backlog. With 8388600 waiting, 8 more
        // just reach the limit of 8388608 and are taken; 9 are refused as a whole, and refused
        // makes WriteNext report the drain later.
        if (link->backlog.size() + static_cast<size_t>(len) > kMaxBacklog) {
            link->refused = true;
            return kErrSendBufferFull;
        }
        link->backlog.insert(link->backlog.end(), data, data + len);
        if (link->state == LinkState::kUp && !link->writing) {
            link->writing = true;
            startWriting = true;
        }
    }
    if (startWriting)
        asio::post(entry->strand, [this, id, entry, link] { WriteNext(id, entry, link); });
    return 0;
}

// Sends everything queued so far as one write and calls itself when that is done: sends of 3 and 4
// bytes made during a write go out together as 7. The swap also gives the emptied vector back to
// backlog, so the two take turns.
void TcpServer::Impl::WriteNext(long id, const EntryPtr& entry, const LinkPtr& link) {
    bool drainedAfterRefusal = false;
    {
        std::lock_guard<std::mutex> guard(link->lock);
        if (link->state != LinkState::kUp) {
            link->writing = false;
            return;
        }
        link->inFlight.clear();
        link->inFlight.swap(link->backlog);
        if (link->inFlight.empty()) {
            // Cleared under the same lock that found the backlog empty: a SendData either came
            // before and was swapped in, or sees false and starts a new chain. Otherwise bytes
            // could wait with nobody to write them.
            link->writing = false;
            drainedAfterRefusal = link->refused;
            link->refused = false;
        }
    }
    if (link->inFlight.empty()) {
        if (drainedAfterRefusal && notifier) notifier->OnTcpSessionEvent(id, kEventSendActive);
        return;
    }
    asio::async_write(link->socket, asio::buffer(link->inFlight),
                      asio::bind_executor(entry->strand, [this, id, entry, link](
                                                             boost::system::error_code ec, size_t) {
                          if (!link->IsUp()) return;
                          if (ec) {
                              Close(id, entry, link);
                              return;
                          }
                          WriteNext(id, entry, link);
                      }));
}

// Reached from read, write and connect errors and from posted closes; whichever comes first does
// the work and the rest find kClosed. That makes it one disconnect at most per Link. Unsent bytes
// are dropped.
void TcpServer::Impl::Close(long id, const EntryPtr& entry, const LinkPtr& link) {
    bool report = false;
    {
        std::lock_guard<std::mutex> guard(link->lock);
        if (link->state == LinkState::kClosed) return;
        // Must be read before state changes. A link that was up reports, and so does a failed
        // background connect; a blocking connect that was still under way does not.
        report = link->state == LinkState::kUp || link->background;
        link->state = LinkState::kClosed;
        link->backlog.clear();
        link->writing = false;
    }
    boost::system::error_code ignored;
    link->socket.shutdown(tcp::socket::shutdown_both, ignored);
    link->socket.close(ignored);
    // Accepted ids go before the report, so inside the disconnect callback they are already
    // unknown.
    if (!entry->outgoing) {
        std::lock_guard<std::mutex> guard(tableLock);
        auto it = table.find(id);
        if (it != table.end() && it->second == entry) table.erase(it);
    }
    if (report && notifier) notifier->OnTcpSessionDisConnect(id);
}

// stopping takes effect at once, while the close waits its turn on the strand; without it SendData
// would still accept bytes that are about to be dropped.
void TcpServer::Impl::PostClose(long id, const EntryPtr& entry, const LinkPtr& link) {
    {
        std::lock_guard<std::mutex> guard(link->lock);
        link->stopping = true;
    }
    asio::post(entry->strand, [this, id, entry, link] { Close(id, entry, link); });
}

int TcpServer::Init() { return 0; }

int TcpServer::Fini() { return 0; }

TcpServer::TcpServer(ITcpNotifier* notifier) : impl_(new Impl(notifier)) {}

TcpServer::~TcpServer() = default;

int TcpServer::Start(const InetAddress& local) { return impl_->Start(local); }

int TcpServer::Stop() { return impl_->Stop(); }

InetAddress TcpServer::GetListenAddr() const {
    std::lock_guard<std::mutex> guard(impl_->listenLock);
    return impl_->listenAddr;
}

long TcpServer::CreateTcpSession() {
    const long id = ++g_lastConnectionId;
    auto entry = std::make_shared<Entry>(impl_->NextIo(), true);
    std::lock_guard<std::mutex> guard(impl_->tableLock);
    impl_->table[id] = entry;
    return id;
}

int TcpServer::StartTcpSession(long id, const InetAddress& remote, bool background) {
    return impl_->StartTcpSession(id, remote, background);
}

int TcpServer::StopTcpSession(long id) {
    LinkPtr link;
    EntryPtr entry = impl_->FindEntry(id, &link);
    if (!entry) return kErrUnknownConnection;
    if (link) impl_->PostClose(id, entry, link);
    return 0;
}

// The id is unknown as soon as this returns, but the posted close holds the entry and link and may
// report the disconnect later.
int TcpServer::DeleteTcpSession(long id) {
    EntryPtr entry;
    LinkPtr link;
    {
        std::lock_guard<std::mutex> guard(impl_->tableLock);
        auto it = impl_->table.find(id);
        if (it == impl_->table.end()) return kErrUnknownConnection;
        entry = it->second;
        link = entry->link;
        impl_->table.erase(it);
    }
    if (link) impl_->PostClose(id, entry, link);
    return 0;
}

int TcpServer::SendData(long id, const char* data, int len) {
    return impl_->SendData(id, data, len);
}

// Looks at the latest start only. After a disconnect an outgoing id keeps answering with the old
// address until it is started again.
InetAddress TcpServer::GetRemoteAddr(long id) const {
    LinkPtr link;
    if (!impl_->FindEntry(id, &link) || !link) return InetAddress();
    std::lock_guard<std::mutex> guard(link->lock);
    return link->remote;
}

InetAddress TcpServer::GetLocalAddr(long id) const {
    LinkPtr link;
    if (!impl_->FindEntry(id, &link) || !link) return InetAddress();
    std::lock_guard<std::mutex> guard(link->lock);
    return link->local;
}

// Applies to blocking starts made from now on; background connects do not read it.
void TcpServer::SetConnectTimeout(int milliseconds) { impl_->connectTimeoutMs = milliseconds; }
