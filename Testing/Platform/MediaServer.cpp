/*
 * Takes in RTP peers on one port number over TCP and UDP and links each to the stream whose SSRC
 * its hello names. A single thread polls both sockets: a TCP connection waits in pending_ until
 * its hello is whole, then its descriptor goes to the stream; a UDP hello gives the stream its
 * peer address, and other RTP packets reach it as voice. Callers on other threads share streams_
 * with that thread under mutex_. Start comes before AddStream, since streams are built with the
 * open UDP socket, and a stream must exist before its hello can attach.
 */
#include "Testing/Platform/MediaServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kvtest {
namespace {

constexpr char kHelloTag[] = "{SSRC:NOVU}///";
// A hello is a few dozen bytes; a connection that sends more without one is not a receiver.
constexpr std::size_t kMaxHelloBytes = 512;
constexpr auto kHelloTimeout = std::chrono::seconds(10);
constexpr int kPollMs = 200;
constexpr int kBindAttempts = 16;

// The client's hole punch: an RTP packet whose payload is exactly 60 bytes beginning with the
// integer 1 (01 00 00 00) announces its sender and is no media, whatever SSRC it carries.
constexpr std::size_t kHolePunchPayload = 60;

bool IsHolePunch(const RtpView& packet) {
    static const uint8_t kFirstWord[] = {1, 0, 0, 0};
    // The size is compared first, so memcmp never reads past a short payload; 160 bytes of voice
    // that happen to begin with 01 00 00 00 still count as media.
    return packet.payload.size() == kHolePunchPayload &&
           std::memcmp(packet.payload.data(), kFirstWord, sizeof(kFirstWord)) == 0;
}

bool MakeAddress(const std::string& host, int port, sockaddr_in* address) {
    std::memset(address, 0, sizeof(*address));
    address->sin_family = AF_INET;
    address->sin_port = htons(static_cast<uint16_t>(port));
    // inet_pton gives 1 only for a dotted address, so host names are refused.
    return inet_pton(AF_INET, host.c_str(), &address->sin_addr) == 1;
}

int BoundSocket(int type, const sockaddr_in& address) {
    const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    const int yes = 1;
    // Only TCP gets SO_REUSEADDR, to rebind while old connections linger in TIME_WAIT; on UDP it
    // could let two sockets share the port and hide a conflict.
    if (type == SOCK_STREAM) {
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    }
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        (type == SOCK_STREAM && listen(fd, 16) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

int PortOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

}  // namespace

// Returns the number between the tag and the next "///", or 0 when the hello is absent or
// incomplete. For "{SSRC:NOVU}///1234///" start is 14, end is 18 and helloEnd becomes 21, the
// offset of the first byte behind the hello.
int MediaServer::ParseHello(const char* data, std::size_t size, std::size_t* helloEnd) {
    // The text ends at the first zero byte, never past the received bytes.
    const std::string text(data, strnlen(data, size));
    const std::size_t tag = text.find(kHelloTag);
    if (tag == std::string::npos) {
        return 0;
    }
    const std::size_t start = tag + sizeof(kHelloTag) - 1;
    if (start + 1 >= text.size()) {
        return 0;
    }
    const std::size_t end = text.find("///", start);
    if (end == std::string::npos) {
        return 0;
    }
    if (helloEnd != nullptr) {
        *helloEnd = end + 3;
    }
    return std::atoi(text.substr(start, end - start).c_str());
}

MediaServer::MediaServer() = default;

// Destroying a std::thread that is still joinable ends the process, so Stop has to join it.
MediaServer::~MediaServer() { Stop(); }

bool MediaServer::Start(const std::string& host, int port, std::shared_ptr<const PsFile> media,
                        MediaStream::EndedHandler onEnded, std::string* error) {
    sockaddr_in address;
    if (!MakeAddress(host, port, &address)) {
        *error = "not an IPv4 address: " + host;
        return false;
    }
    // One port for both transports: a free TCP port is taken when the same UDP port is free too.
    for (int attempt = 0; attempt < kBindAttempts && udpFd_ < 0; ++attempt) {
        listenFd_ = BoundSocket(SOCK_STREAM, address);
        if (listenFd_ < 0) {
            break;
        }
        sockaddr_in udpAddress = address;
        udpAddress.sin_port = htons(static_cast<uint16_t>(PortOf(listenFd_)));
        udpFd_ = BoundSocket(SOCK_DGRAM, udpAddress);
        if (udpFd_ < 0) {
            close(listenFd_);
            listenFd_ = -1;
            // With port 0 the next attempt gets a port chosen anew by the kernel; a fixed port is
            // tried only once.
            if (port != 0) {
                break;
            }
        }
    }
    if (listenFd_ < 0 || udpFd_ < 0) {
        *error = "the media server cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    // Read back from the socket because port 0 leaves the choice to the kernel.
    port_ = PortOf(listenFd_);
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    media_ = std::move(media);
    onEnded_ = std::move(onEnded);
    stop_ = false;
    thread_ = std::thread(&MediaServer::Run, this);
    return true;
}

// The thread is joined first, so that no hello reaches a stream being stopped and pending_ can be
// used without a lock. Streams stop before udpFd_ closes because they were given it. A second call
// finds nothing left to do.
void MediaServer::Stop() {
    if (thread_.joinable()) {
        // Set before the write, so that the woken loop sees it.
        stop_ = true;
        const uint64_t one = 1;
        (void)!write(wakeFd_, &one, sizeof(one));
        thread_.join();
    }
    std::map<int, std::shared_ptr<MediaStream>> streams;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        streams.swap(streams_);
    }
    for (auto& entry : streams) {
        entry.second->Stop();
    }
    for (Pending& pending : pending_) {
        close(pending.fd);
    }
    pending_.clear();
    for (int* fd : {&listenFd_, &udpFd_, &wakeFd_}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

int MediaServer::AddStream(const StreamSetup& setup) {
    int id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        id = nextId_++;
        streams_[id] = std::make_shared<MediaStream>(id, setup, media_, udpFd_, onEnded_,
                                                     [this] { Notify(); });
    }
    // Called without mutex_: WaitForStreams holds progressMutex_ while Streams takes mutex_, so
    // notifying under mutex_ would lock the two in the opposite order and could deadlock.
    Notify();
    return id;
}

void MediaServer::Notify() const {
    // Taken so that a waiter between its check and its wait does not miss the change.
    { std::lock_guard<std::mutex> progress(progressMutex_); }
    progressed_.notify_all();
}

void MediaServer::RemoveStream(int id) {
    std::shared_ptr<MediaStream> stream;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = streams_.find(id);
        if (it == streams_.end()) {
            return;
        }
        stream = it->second;
        streams_.erase(it);
    }
    // Joined outside the lock: the stream's thread may be looking streams up meanwhile.
    stream->Stop();
    Notify();
}

// The pointer is copied out of the map so that the stream works without mutex_ held and stays
// alive even if RemoveStream drops it meanwhile. False means the id is unknown.
bool MediaServer::Control(int id, const MansRtspRequest& request) {
    std::shared_ptr<MediaStream> stream;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = streams_.find(id);
        if (it == streams_.end()) {
            return false;
        }
        stream = it->second;
    }
    stream->Control(request);
    return true;
}

bool MediaServer::ResetConnection(int id) {
    std::shared_ptr<MediaStream> stream;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = streams_.find(id);
        if (it == streams_.end()) {
            return false;
        }
        stream = it->second;
    }
    return stream->ResetConnection();
}

std::vector<StreamInfo> MediaServer::Streams() const {
    std::vector<std::shared_ptr<MediaStream>> streams;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : streams_) {
            streams.push_back(entry.second);
        }
    }
    std::vector<StreamInfo> infos;
    for (const auto& stream : streams) {
        infos.push_back(stream->Info());
    }
    return infos;
}

bool MediaServer::WaitForStreams(const std::function<bool(const std::vector<StreamInfo>&)>& match,
                                 std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(progressMutex_);
    // The predicate runs at once and after each wake-up, and its last result is returned on
    // timeout. `match` runs with progressMutex_ held, so it must not add or remove streams, which
    // would lock that mutex again.
    return progressed_.wait_for(lock, timeout, [&] { return match(Streams()); });
}

// Ids rise, so among streams with the same SSRC and transport the oldest wins.
std::shared_ptr<MediaStream> MediaServer::FindBySsrc(uint32_t ssrc, bool tcp) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& entry : streams_) {
        const StreamSetup& setup = entry.second->Setup();
        if (setup.ssrc == ssrc && setup.tcp == tcp) {
            return entry.second;
        }
    }
    return nullptr;
}

void MediaServer::Run() {
    while (!stop_) {
        std::vector<pollfd> fds = {
            {wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}, {udpFd_, POLLIN, 0}};
        // fds[3 + i] belongs to pending_[i]; the count is taken before Accept can append entries
        // that have no slot in fds.
        const std::size_t polled = pending_.size();
        for (const Pending& pending : pending_) {
            fds.push_back({pending.fd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), kPollMs) < 0 && errno != EINTR) {
            return;
        }
        // At most one connection and one datagram are taken per pass; poll reports the rest again
        // at once.
        if (fds[1].revents & POLLIN) {
            Accept();
        }
        if (fds[2].revents & POLLIN) {
            ReadDatagram();
        }
        const auto now = std::chrono::steady_clock::now();
        std::vector<Pending> still;
        for (std::size_t i = 0; i < polled; ++i) {
            Pending& pending = pending_[i];
            const bool readable = fds[3 + i].revents & (POLLIN | POLLHUP | POLLERR);
            // False means the connection is done with here: closed, or handed to its stream.
            if (readable && !ReadPending(pending)) {
                continue;
            }
            // The 10 seconds count from the accept, so a partial hello does not extend them.
            if (!readable && now - pending.since > kHelloTimeout) {
                close(pending.fd);
                continue;
            }
            still.push_back(std::move(pending));
        }
        // Connections accepted in this pass are polled from the next one on.
        for (std::size_t i = polled; i < pending_.size(); ++i) {
            still.push_back(std::move(pending_[i]));
        }
        pending_.swap(still);
    }
}

void MediaServer::Accept() {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
        pending_.push_back({fd, std::string(), std::chrono::steady_clock::now()});
    }
}

bool MediaServer::ReadPending(Pending& pending) {
    char buffer[kMaxHelloBytes];
    const ssize_t got = recv(pending.fd, buffer, sizeof(buffer), 0);
    if (got <= 0) {
        close(pending.fd);
        return false;
    }
    // A hello may arrive in pieces, so the bytes gather here and are parsed again from the start
    // each time.
    pending.bytes.append(buffer, static_cast<std::size_t>(got));
    std::size_t helloEnd = 0;
    const int ssrc = ParseHello(pending.bytes.data(), pending.bytes.size(), &helloEnd);
    if (ssrc == 0) {
        // Exactly 512 bytes without a hello still wait for more; the 513th closes the connection.
        if (pending.bytes.size() > kMaxHelloBytes) {
            close(pending.fd);
            return false;
        }
        return true;
    }
    const auto stream = FindBySsrc(static_cast<uint32_t>(ssrc), true);
    if (stream == nullptr) {
        close(pending.fd);
        return false;
    }
    // The stream sends with blocking writes; its Stop unblocks them.
    fcntl(pending.fd, F_SETFL, fcntl(pending.fd, F_GETFL) & ~O_NONBLOCK);
    // A talker may have sent voice right behind its hello.
    stream->AttachTcp(pending.fd, pending.bytes.substr(helloEnd));
    // False although the hello matched: the descriptor is now the stream's, and Run must neither
    // poll nor close it.
    return false;
}

// A UDP hello has to fit in one datagram, as nothing is kept between calls.
void MediaServer::ReadDatagram() {
    char buffer[2048];
    sockaddr_in peer{};
    socklen_t size = sizeof(peer);
    const ssize_t got =
        recvfrom(udpFd_, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&peer), &size);
    if (got <= 0) {
        return;
    }
    const int ssrc = ParseHello(buffer, static_cast<std::size_t>(got));
    if (ssrc == 0) {
        // Talkback voice names its call by SSRC; hole punches and what is no RTP go.
        RtpView packet;
        if (ParseRtp(reinterpret_cast<const uint8_t*>(buffer), static_cast<std::size_t>(got),
                     &packet) &&
            packet.version == 2 && !IsHolePunch(packet)) {
            if (const auto stream = FindBySsrc(packet.ssrc, false)) {
                stream->OnVoicePacket(packet, &peer);
            }
        }
        return;
    }
    // A hello for an unknown SSRC is dropped; a later one can still attach once the stream exists.
    const auto stream = FindBySsrc(static_cast<uint32_t>(ssrc), false);
    if (stream != nullptr) {
        stream->AttachUdp(peer);
    }
}

}  // namespace kvtest
