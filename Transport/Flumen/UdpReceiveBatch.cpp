/*
 * Keeps one remembered route per thread: SetRoute stores it, RoutedSession answers only on an
 * exact match of id, port and IP, and Close drops it.
 */
#include "Transport/Flumen/UdpReceiveBatch.h"

#include <cstring>

#include "Transport/Flumen/CAvTransSession.h"

using KvDOMAIN::InetAddress;

namespace {

thread_local UdpReceiveBatch t_batch;
thread_local bool t_open = false;

}  // namespace

UdpReceiveBatch& UdpReceiveBatch::Open() {
    t_open = true;
    return t_batch;
}

void UdpReceiveBatch::Close() {
    if (!t_open) return;
    t_open = false;
    // routeFrom_ may stay stale: real ids no longer match, and even id -1 then yields the reset,
    // null session.
    t_batch.routeId_ = -1;
    t_batch.routeSession_.reset();
}

CAvTransSession* UdpReceiveBatch::RoutedSession(long id, const InetAddress& from) const {
    if (id != routeId_ || from.Port != routeFrom_.Port || std::strcmp(from.IP, routeFrom_.IP) != 0)
        return nullptr;
    return routeSession_.get();
}

void UdpReceiveBatch::SetRoute(long id, const InetAddress& from,
                               std::shared_ptr<CAvTransSession> session) {
    routeId_ = id;
    routeFrom_ = from;
    routeSession_ = std::move(session);
}
