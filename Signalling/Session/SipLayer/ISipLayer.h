#pragma once
// The process-wide functions of the SIP layer, as the signalling library uses them, behind an
// interface so that tests can put a scripted SIP layer in its place. Servers and sessions
// are already interfaces (SipServer, SipSession); this adds the entry functions.
#include <memory>

class SipServer;

namespace SOKEL_LIB {

class ISipLayer {
public:
    virtual ~ISipLayer() = default;

    virtual long Init() = 0;
    virtual long Fini() = 0;
    virtual std::shared_ptr<SipServer> CreateServerEx(int* error, const char* name,
                                                      const char* localIp, int port, int protocol,
                                                      const char* mask) = 0;
    virtual std::shared_ptr<SipServer> GetServer(long id) = 0;
    virtual long DestroyServer(long id) = 0;
};

// The SIP layer in use: the real one unless a test installed its own.
ISipLayer& CurrentSipLayer();
// Installs a layer (not owned; it must outlive its use); null restores the real one. Only
// while no signalling server exists.
void UseSipLayer(ISipLayer* layer);

}  // namespace SOKEL_LIB
