#pragma once
// What a TcpServer reports. All four calls of one connection come from one strand: in order,
// never two at a time; calls of different connections may run concurrently.
#include "Common/Domain/InetAddress.h"

class ITcpNotifier {
public:
    // The connection is up (accepted, or an outgoing connection got through). Comes before
    // any data of it.
    virtual void OnTcpSessionConnect(long connection, KvDOMAIN::InetAddress remote) = 0;
    // The connection went down: closed by the peer, by an error, by StopTcpSession, or an
    // outgoing connection started in the background failed. Once per connection start.
    virtual int OnTcpSessionDisConnect(long connection) = 0;
    // Received bytes; valid only during the call.
    virtual void OnReceiveData(long connection, const char* data, int len) = 0;
    // TcpServer::kEventSendActive and nothing else at present.
    virtual void OnTcpSessionEvent(long connection, int code) = 0;

protected:
    ~ITcpNotifier() = default;
};
