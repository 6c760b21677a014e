#pragma once
// What a UdpServer reports. OnReceiveData comes from several threads at once (the server's
// receive-and-dispatch thread and every session's socket receive thread), in arrival order
// for each of them; the data are valid only during the call. Each of those threads reads its
// socket in batches and ends every batch with OnReceiveBatchEnd.
#include "Common/Domain/InetAddress.h"

class IUdpNotifier {
public:
    // Never called at present.
    virtual void OnUdpSessionConnect(long /*sessionId*/, KvDOMAIN::InetAddress /*remote*/) {}
    // A connected session was stopped or destroyed.
    virtual void OnUdpSessionDisConnect(long /*sessionId*/) {}
    // sessionId -1: the datagram reached the server socket from an address that no started
    // session has as its remote.
    virtual void OnReceiveData(long /*sessionId*/, const char* /*data*/, int /*len*/,
                               KvDOMAIN::InetAddress /*from*/) {}
    // Every datagram of one read from a socket has been reported on this thread, which may
    // now wait for more: what the notifier kept for the batch (where its sender's datagrams
    // went, say) is let go here.
    virtual void OnReceiveBatchEnd() {}

protected:
    ~IUdpNotifier() = default;
};
