#pragma once
// A scripted SIP layer for the signalling library's tests: installed for its life in place
// of the real one, it makes FakeSipServers.
#include <map>
#include <memory>
#include <mutex>

#include "Signalling/Session/SipLayer/ISipLayer.h"
#include "Signalling/Session/tests/FakeSipServer.h"

namespace kvsokeltest {

class FakeSipLayer : public SOKEL_LIB::ISipLayer {
public:
    FakeSipLayer();            // installs itself
    ~FakeSipLayer() override;  // restores the real layer
    FakeSipLayer(const FakeSipLayer&) = delete;
    FakeSipLayer& operator=(const FakeSipLayer&) = delete;

    long Init() override { return 0; }
    long Fini() override { return 0; }
    std::shared_ptr<SipServer> CreateServerEx(int* error, const char* name, const char* localIp,
                                              int port, int protocol, const char* mask) override;
    std::shared_ptr<SipServer> GetServer(long id) override;
    long DestroyServer(long id) override;

    std::shared_ptr<FakeSipServer> Server(long id);

private:
    std::mutex lock_;
    long nextId_ = 1;                                         // guarded by lock_
    std::map<long, std::shared_ptr<FakeSipServer>> servers_;  // guarded by lock_
};

}  // namespace kvsokeltest
