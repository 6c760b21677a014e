/*
 * Chooses the factory the process uses: one set at run time wins, otherwise the default picked at
 * build time by KV_HAVE_QUILLO.
 */
#include "Business/NetInterfaceFactory.h"

#include <atomic>

#ifdef KV_HAVE_QUILLO
#include "Business/QuilloNetInterface.h"
#endif

namespace {

class NoNetInterfaceFactory : public INetInterfaceFactory {
public:
    long Init(char*) override { return -1; }
    long UnInit() override { return 0; }
    std::unique_ptr<INetInterface> CreateInterface(int, int, const char*, int, long* err) override {
        if (err) *err = -1;
        return nullptr;
    }
};

#ifdef KV_HAVE_QUILLO
QuilloNetInterfaceFactory g_default;
#else
NoNetInterfaceFactory g_default;
#endif
std::atomic<INetInterfaceFactory*> g_factory{nullptr};

}  // namespace

INetInterfaceFactory& GetNetInterfaceFactory() {
    // Loaded once into a local, so the null test and the dereference see the same pointer even if
    // another thread stores meanwhile.
    INetInterfaceFactory* factory = g_factory.load();
    return factory ? *factory : g_default;
}

void SetNetInterfaceFactory(INetInterfaceFactory* factory) { g_factory.store(factory); }
