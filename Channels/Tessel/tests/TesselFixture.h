#pragma once
// A CTessel and the test platform on loopback, with the signalling library's limits scaled
// down so that no test waits out a real one.
#include <memory>
#include <string>

#include "Channels/Tessel/Tessel.h"
#include "Channels/Tessel/tests/NotifierProbe.h"
#include "Signalling/Session/SokelTime.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"

namespace kvtesseltest {

constexpr const char* kUser = "34020000002220000001";
constexpr const char* kPassword = "secret";
constexpr const char* kCamera = "34020000001310000001";

class TesselFixture {
public:
    // transport 2 TCP media, 1 UDP media.
    explicit TesselFixture(int transport, double pace = 1.0);
    ~TesselFixture();

    bool Start(std::string* error);
    long Login();
    CTessel& Tessel() { return *tessel_; }
    // After the test destroyed the CTessel itself.
    void ForgetTessel() { tessel_ = nullptr; }
    kvtest::TestPlatform& Platform() { return *platform_; }
    NotifierProbe& Probe() { return probe_; }

private:
    // The SIP stack's own limits at their real lengths, which a busy platform does not
    // overrun; no test waits one out.
    kvtest::ScopedEnv timers_{"KV_SIP_TIMER_PERCENT", "100"};
    SokelTime::ScopedScale scale_{0.02};
    int transport_;
    double pace_;
    NotifierProbe probe_;
    std::unique_ptr<kvtest::TestPlatform> platform_;
    CTessel* tessel_ = nullptr;
};

}  // namespace kvtesseltest
