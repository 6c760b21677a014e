/*
 * Carries several SSRC streams over UDP in one session. Join queues an SSRC, and the next
 * AddDestination opens a connection, claims a queued SSRC for it and sends the hello; OnUdpData
 * then steers each datagram to the connection expecting its SSRC. connections_ owns the
 * connections and bySsrc_ points to them, so both change together under connectionsLock_.
 * DelDestination moves a connection to retired_, and the reaper thread closes it.
 */
#include "Transport/Flumen/CAvUdpClientSession.h"

#include <chrono>

#include "Platform/Rtp/RtpPacket.h"
#include "Platform/Win/ThreadName.h"
#include "Transport/Birra/UdpServer.h"
#include "Transport/Flumen/CAvUdpServer.h"
#include "Transport/Flumen/RtpHello.h"
#include "Transport/Flumen/RtpStart.h"
#include "Transport/Flumen/SameAddress.h"
#include "Transport/Flumen/UdpClientConSession.h"

using KvDOMAIN::InetAddress;

// The thread starts in the initializer list, so the members ReapLoop uses must be declared before
// reaper_ in the class.
CAvUdpClientSession::CAvUdpClientSession(int ssrc, void* user, CAvUdpServer* transport,
                                         IAvNotifer* notifier)
    : CAvTransSession(ssrc, user, notifier),
      transport_(transport),
      reaper_([this] {
          NameThisThread("fl-reaper");
          ReapLoop();
      }) {}

CAvUdpClientSession::~CAvUdpClientSession() {
    {
        std::lock_guard<std::mutex> guard(retiredLock_);
        stopReaper_ = true;
    }
    reapWake_.notify_all();
    reaper_.join();
    for (auto& [id, connection] : retired_) connection->Close();
    for (auto& [id, connection] : connections_) connection->Close();
}

void CAvUdpClientSession::ReapLoop() {
    std::unique_lock<std::mutex> guard(retiredLock_);
    while (!stopReaper_) {
        // No predicate is needed: an early wake only makes an early pass, and what is retired
        // after the last pass is closed by the destructor.
        reapWake_.wait_for(guard, std::chrono::milliseconds(kReapIntervalMs));
        std::map<long, std::shared_ptr<UdpClientConSession>> dropped;
        dropped.swap(retired_);
        guard.unlock();
        for (auto& [id, connection] : dropped) connection->Close();  // outside the lock
        dropped.clear();
        guard.lock();
    }
}

int CAvUdpClientSession::Join(int ssrc) {
    std::lock_guard<std::mutex> guard(joinedLock_);
    auto it = joined_.find(ssrc);
    // -1 means the SSRC was already claimed for a hello; a repeated Join before that answers 0 and
    // leaves the first joiner in place.
    if (it != joined_.end()) return it->second.helloSent ? -1 : 0;
    joined_[ssrc] = Joined{false, std::this_thread::get_id()};
    return 0;
}

int CAvUdpClientSession::Leave(int ssrc) {
    std::lock_guard<std::mutex> guard(joinedLock_);
    return joined_.erase(ssrc) == 0 ? -1 : 0;
}

// Prefers an SSRC joined on the calling thread, so threads that each call Join and then
// AddDestination get their own. If thread A joined 10 and thread B joined 20, B's call takes 20
// even when 10 comes first. With none of its own, a thread takes the first unannounced SSRC; 0
// means nothing is left.
int CAvUdpClientSession::TakeSsrcToAnnounce() {
    std::lock_guard<std::mutex> guard(joinedLock_);
    auto chosen = joined_.end();
    for (auto it = joined_.begin(); it != joined_.end(); ++it) {
        if (it->second.helloSent) continue;
        if (it->second.joiner == std::this_thread::get_id()) {
            chosen = it;
            break;
        }
        if (chosen == joined_.end()) chosen = it;
    }
    if (chosen == joined_.end()) return 0;
    chosen->second.helloSent = true;
    return chosen->first;
}

int CAvUdpClientSession::AddDestination(const InetAddress& address, bool) {
    UdpServer* birra = transport_->GetBirra();
    const long id = birra->CreateUdpSession();
    if (id < 1) return -1;
    // No SSRC has been taken yet, so after a failure here the next call can still announce it.
    if (birra->StartUdpSession(id, address) < 0) {
        birra->DeleteUdpSession(id);
        return -2;
    }
    std::shared_ptr<UdpClientConSession> connection = UdpClientConSession::Create(
        notifier_, GetHandle(), GetFrameMode(), user_, address, transport_->GetDroppedFrames());
    // Expected before the hello leaves, so the first answer is not refused.
    const int ssrc = TakeSsrcToAnnounce();
    connection->SetExpectedSsrc(ssrc);
    {
        std::unique_lock<std::shared_mutex> guard(connectionsLock_);
        connections_[id] = connection;
        bySsrc_[ssrc][id] = connection.get();
    }
    {
        std::unique_lock<std::shared_mutex> guard(destinationsLock_);
        destinations_.emplace(address, id);
    }
    if (ssrc != 0) {
        const std::string hello = MakeHelloText(ssrc);
        birra->SendData(id, hello.data(), static_cast<int>(hello.size()), true);
    }
    return 0;
}

int CAvUdpClientSession::DelDestination(const InetAddress& address) {
    long id;
    {
        std::shared_lock<std::shared_mutex> guard(destinationsLock_);
        auto it = destinations_.find(address);
        if (it == destinations_.end()) return 0;
        id = it->second;
    }
    UdpServer* birra = transport_->GetBirra();
    // A failed stop leaves the tables untouched, so the call can be repeated.
    if (birra->StopUdpSession(id) != 0) return -1;
    birra->DeleteUdpSession(id);
    {
        std::unique_lock<std::shared_mutex> guard(destinationsLock_);
        destinations_.erase(address);
    }
    std::shared_ptr<UdpClientConSession> connection;
    {
        std::unique_lock<std::shared_mutex> guard(connectionsLock_);
        auto it = connections_.find(id);
        if (it != connections_.end()) {
            connection = std::move(it->second);
            connections_.erase(it);
            // The raw pointer in bySsrc_ must go in the same locked step that ends the table's
            // ownership. It is found by the expected SSRC, which therefore must not change after
            // AddDestination.
            auto same = bySsrc_.find(connection->GetExpectedSsrc());
            if (same != bySsrc_.end() && same->second.erase(id) != 0 && same->second.empty())
                bySsrc_.erase(same);
        }
    }
    if (connection) {
        std::lock_guard<std::mutex> guard(retiredLock_);
        // Close is left to the reaper, so it does not run on the caller's thread.
        retired_[id] = std::move(connection);
    }
    return 0;
}

long CAvUdpClientSession::SendRtpDataAs(int ssrc, const char* data, int len, int payloadType, int) {
    long id = -1;
    InetAddress destination;
    if (!FindConnectionBySsrc(ssrc, id, destination)) return kErrNoStreamOfSsrc;
    // From the base port, where the hello left from: the path the media server answers on.
    return transport_->SendRtp(id, data, len, ssrc, payloadType, true);
}

void CAvUdpClientSession::OnUdpData(long udpSessionId, const char* data, int len) {
    // Held through PushData: target is a raw pointer, and DelDestination cannot remove its
    // connection meanwhile.
    std::shared_lock<std::shared_mutex> guard(connectionsLock_);
    auto it = connections_.find(udpSessionId);
    if (it == connections_.end()) return;
    UdpClientConSession* target = it->second.get();
    // Streams from one media server share its address, and the datagrams of all of them come in
    // on the connection opened first towards it: each goes to the stream its SSRC names.
    // The packet is found where the connection's parser finds it, behind any bytes before it.
    const int expected = target->GetExpectedSsrc();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data);
    const size_t size = len > 0 ? static_cast<size_t>(len) : 0;
    const size_t start = FindRtpStart(bytes, size);
    if (expected != 0 && size - start >= RtpPacket::kFixedHeaderSize) {
        const int ssrc = static_cast<int>(ReadRtpSsrc(bytes + start));
        // Say connections 5 and 6 lead to one server for SSRC 10 and 20. A packet with SSRC 20 on
        // 5 does not match 10, so it goes to 6; with SSRC 30 no connection fits and it stays with
        // 5.
        if (ssrc != expected) {
            if (UdpClientConSession* own = ConnectionOfSsrc(ssrc, target->GetDestination()))
                target = own;
        }
    }
    target->PushData(data, len);
}

// The caller must hold connectionsLock_ for as long as it uses the pointer. The address is
// compared too, so that a stream with the same SSRC from another server does not take the
// datagram.
UdpClientConSession* CAvUdpClientSession::ConnectionOfSsrc(int ssrc, const InetAddress& from) const {
    auto same = bySsrc_.find(ssrc);
    if (same == bySsrc_.end()) return nullptr;
    for (const auto& [id, connection] : same->second) {
        if (SameAddress(connection->GetDestination(), from)) return connection;
    }
    return nullptr;
}

bool CAvUdpClientSession::MatchDestination(const InetAddress& address) {
    std::shared_lock<std::shared_mutex> guard(destinationsLock_);
    return destinations_.count(address) != 0;
}

bool CAvUdpClientSession::FindConnectionBySsrc(int ssrc, long& id, InetAddress& destination) {
    std::shared_lock<std::shared_mutex> guard(connectionsLock_);
    auto same = bySsrc_.find(ssrc);
    // On false, id and destination keep what the caller put in.
    if (same == bySsrc_.end() || same->second.empty()) return false;
    id = same->second.begin()->first;
    destination = same->second.begin()->second->GetDestination();
    return true;
}

// Passes the session's own ssrc_, not a joined one, and looks up no connection.
long CAvUdpClientSession::SendRtpTo(const char* data, int len, const InetAddress& to) {
    return transport_->SendRtpTo(to, data, len, ssrc_);
}

long CAvUdpClientSession::SendRtcpAppTo(int subtype, const char* name, const char* data, int len,
                                        const InetAddress& to) {
    return transport_->SendRtcpAppTo(to, subtype, name, data, len, ssrc_);
}
