/*
 * Forwards the SIP layer's entry calls to SipLayer's own functions, or to whatever layer was
 * installed in their place. CurrentSipLayer reads one atomic pointer per call and takes null as
 * the built-in forwarder, so a reference that a caller keeps does not follow a later UseSipLayer.
 */
#include "Signalling/Session/SipLayer/ISipLayer.h"

#include <atomic>

#include "Signalling/Session/SipLayer/SipLayer.h"

namespace SOKEL_LIB {
namespace {

class RealSipLayer : public ISipLayer {
public:
    long Init() override { return SipLayer::Init(); }
    long Fini() override { return SipLayer::Fini(); }
    std::shared_ptr<SipServer> CreateServerEx(int* error, const char* name, const char* localIp,
                                              int port, int protocol, const char* mask) override {
        return SipLayer::CreateServerEx(error, name, localIp, port, protocol, mask);
    }
    std::shared_ptr<SipServer> GetServer(long id) override { return SipLayer::GetServer(id); }
    long DestroyServer(long id) override { return SipLayer::DestroyServer(id); }
};

RealSipLayer& Real() {
    static RealSipLayer layer;
    return layer;
}

std::atomic<ISipLayer*>& Installed() {
    // Starts null, so the forwarder serves until UseSipLayer stores a layer.
    static std::atomic<ISipLayer*> layer(nullptr);
    return layer;
}

}  // namespace

ISipLayer& CurrentSipLayer() {
    ISipLayer* layer = Installed().load();
    return layer != nullptr ? *layer : Real();
}

void UseSipLayer(ISipLayer* layer) { Installed().store(layer); }

}  // namespace SOKEL_LIB
