#pragma once
// What a Birra thread keeps while it reports the datagrams of one read from its socket: the
// session its last sender was routed to, since a burst comes from one sender. Sessions set
// up or torn down meanwhile count from the next read on.
#include <memory>

#include "Common/Domain/InetAddress.h"

class CAvTransSession;

class UdpReceiveBatch {
public:
    // The calling thread's batch, opened when it was not.
    static UdpReceiveBatch& Open();
    // Lets go of what the calling thread's batch held and closes it; nothing outside a batch.
    static void Close();

    UdpReceiveBatch() = default;
    UdpReceiveBatch(const UdpReceiveBatch&) = delete;
    UdpReceiveBatch& operator=(const UdpReceiveBatch&) = delete;

    // The session a datagram of Birra session `id` from `from` was handed to in this batch,
    // or null; held until the batch closes.
    CAvTransSession* RoutedSession(long id, const KvDOMAIN::InetAddress& from) const;
    void SetRoute(long id, const KvDOMAIN::InetAddress& from,
                  std::shared_ptr<CAvTransSession> session);

private:
    long routeId_ = -1;
    KvDOMAIN::InetAddress routeFrom_;
    std::shared_ptr<CAvTransSession> routeSession_;
};
