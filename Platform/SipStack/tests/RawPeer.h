#pragma once
// A peer on a plain loopback socket that writes SIP text by hand and reads back what the
// stack answers, for the cases a SIP stack of its own would never send.
#include <chrono>
#include <string>

#include "Platform/SipStack/SipStreamFramer.h"

namespace kvsiptest {

class RawPeer {
public:
    // From localIp (any of 127.0.0.0/8 on loopback) to the stack's port on 127.0.0.1.
    RawPeer(bool tcp, int port, const std::string& localIp = "127.0.0.1");
    ~RawPeer();
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    bool Connected() const { return fd_ >= 0; }
    int LocalPort() const { return localPort_; }
    bool Send(const std::string& data);
    // The next message from the stack; "" when none came within the limit or the stack
    // closed the connection.
    std::string Receive(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // True when the stack closed the connection within the limit (TCP).
    bool ClosedWithin(std::chrono::milliseconds limit);

private:
    bool tcp_;
    int fd_ = -1;
    int port_;
    int localPort_ = 0;
    bool closed_ = false;
    kvsip::SipStreamFramer framer_;
};

// A request with the headers every request needs; 'extra' lines end with CRLF.
std::string RawRequest(const std::string& method, int stackPort, int peerPort, bool tcp,
                       const std::string& branch, const std::string& extra = "",
                       const std::string& body = "");
// The status code of an answer; 0 for anything else.
int StatusOf(const std::string& answer);
// A header value of an answer as oSIP reads it; "" when absent.
std::string AnswerHeader(const std::string& answer, const char* name);

}  // namespace kvsiptest
