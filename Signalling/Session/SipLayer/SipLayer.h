#pragma once
// The entry points of the SIP layer and its table of servers. A server's id is a key of the
// table, so that a stale id finds nothing. Any thread may call these.
#include <memory>

#include "Signalling/Session/SipLayer/SipServer.h"

namespace SipLayer {

constexpr int kUdp = 1;
constexpr int kTcp = 2;

// Creates the layer's logger from "log4cxx.properties". 0.
long Init();
// 0; servers are left as they are.
long Fini();
// Listens on every local address at the port (0: a free one, GetPort tells which) over UDP
// (1) or TCP (2). A null local IP is guessed. Null on failure.
std::shared_ptr<SipServer> CreateServer(const char* name, const char* localIp, int port,
                                        int protocol, const char* mask);
// As CreateServer; error 0, -103 for another protocol, -3 when the stack or the server
// cannot be made; left as it was when listening fails.
std::shared_ptr<SipServer> CreateServerEx(int* error, const char* name, const char* localIp,
                                          int port, int protocol, const char* mask);
std::shared_ptr<SipServer> GetServer(long id);
// 0 after the server's thread has ended, its sessions were let go and its stack quit; -1
// for an unknown id, or on that server's own listen thread.
long DestroyServer(long id);

}  // namespace SipLayer
