/*
 * Keeps the fake servers in a map by id, counted from 1, so that the library (GetServer) and a
 * test (Server) reach the same object. A server leaves the map under the lock but is shut down
 * outside it: Shutdown joins the listen thread, whose running event may itself ask this layer for
 * a server and would then wait for the lock.
 */
#include "Signalling/Session/tests/FakeSipLayer.h"

#include "Signalling/Session/SipLayer/SipLayerResults.h"

namespace kvsokeltest {

FakeSipLayer::FakeSipLayer() { SOKEL_LIB::UseSipLayer(this); }

FakeSipLayer::~FakeSipLayer() {
    // Uninstalled first, so that the library stops finding this layer before its servers go down.
    SOKEL_LIB::UseSipLayer(nullptr);
    std::map<long, std::shared_ptr<FakeSipServer>> servers;
    {
        std::lock_guard<std::mutex> guard(lock_);
        servers.swap(servers_);
    }
    for (auto& entry : servers) entry.second->Shutdown();
}

std::shared_ptr<SipServer> FakeSipLayer::CreateServerEx(int* error, const char* name, const char*,
                                                        int, int protocol, const char*) {
    // A refused protocol uses up no id.
    if (protocol != 1 && protocol != 2) {
        if (error != nullptr) *error = kSipBadProtocol;
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(lock_);
    long id = nextId_++;
    auto server = std::make_shared<FakeSipServer>(id, name != nullptr ? name : "");
    servers_[id] = server;
    if (error != nullptr) *error = 0;
    return server;
}

std::shared_ptr<SipServer> FakeSipLayer::GetServer(long id) { return Server(id); }

std::shared_ptr<FakeSipServer> FakeSipLayer::Server(long id) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = servers_.find(id);
    return it == servers_.end() ? nullptr : it->second;
}

long FakeSipLayer::DestroyServer(long id) {
    std::shared_ptr<FakeSipServer> server;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = servers_.find(id);
        if (it == servers_.end()) return -1;
        server = std::move(it->second);
        servers_.erase(it);
    }
    server->Shutdown();
    return 0;
}

}  // namespace kvsokeltest
