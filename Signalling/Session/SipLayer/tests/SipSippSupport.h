#pragma once
// SIPp runs of the SIP layer's scenarios (sipp/ beside this header) against a test server.
#include <sys/socket.h>

#include <string>
#include <utility>
#include <vector>

#include "Platform/SipStack/tests/SippRunner.h"

namespace kvsession {

constexpr const char* kPeerUser = "34020000001320000001";  // a camera's 20-digit id
constexpr const char* kPeerPassword = "12345678";

inline std::string Scenario(const std::string& name) {
    return std::string(KV_SIPP_SCENARIOS) + "/" + name;
}

inline int FreeSippPort(bool tcp) {
    return kvsiptest::SippRunner::FreePort(tcp ? SOCK_STREAM : SOCK_DGRAM);
}

// SIPp calling our server at ourPort from its own free port.
inline kvsiptest::SippRunner::Options PeerOptions(const std::string& scenario, bool tcp,
                                                  int ourPort) {
    kvsiptest::SippRunner::Options o;
    o.scenario = Scenario(scenario);
    o.tcp = tcp;
    o.localPort = FreeSippPort(tcp);
    o.remotePort = ourPort;
    o.keys = {{"user", kPeerUser}};
    o.extra = {"-s", "SipServer"};
    return o;
}

// SIPp waiting on its own free port for what we send.
inline kvsiptest::SippRunner::Options PlatformOptions(const std::string& scenario, bool tcp) {
    kvsiptest::SippRunner::Options o;
    o.scenario = Scenario(scenario);
    o.tcp = tcp;
    o.localPort = FreeSippPort(tcp);
    return o;
}

}  // namespace kvsession
