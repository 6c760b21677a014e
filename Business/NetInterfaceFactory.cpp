#include "Business/NetInterfaceFactory.h"

#include <atomic>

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

NoNetInterfaceFactory g_none;
std::atomic<INetInterfaceFactory*> g_factory{nullptr};

}  // namespace

INetInterfaceFactory& GetNetInterfaceFactory() {
    INetInterfaceFactory* factory = g_factory.load();
    return factory ? *factory : g_none;
}

void SetNetInterfaceFactory(INetInterfaceFactory* factory) { g_factory.store(factory); }
