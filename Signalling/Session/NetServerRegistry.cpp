/*
 * Keeps the process-wide table of servers as shared pointers under one lock, so that a server
 * found by one thread outlives its removal by another until the first lets go.
 */
#include "Signalling/Session/NetServerRegistry.h"

#include "Signalling/Session/NetServerImpl.h"

namespace SOKEL_LIB {

NetServerRegistry& NetServerRegistry::Instance() {
    static NetServerRegistry registry;
    return registry;
}

long NetServerRegistry::Add(long id, std::shared_ptr<NetServerImpl> server) {
    std::lock_guard<std::mutex> guard(lock_);
    servers_.emplace(id, std::move(server));
    return 0;
}

std::shared_ptr<NetServerImpl> NetServerRegistry::Find(long id) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = servers_.find(id);
    return it == servers_.end() ? nullptr : it->second;
}

long NetServerRegistry::Remove(long id) {
    std::shared_ptr<NetServerImpl> server;  // let go outside the lock: it stops threads
    // The guard has to come after server: locals are destroyed in reverse order, so the lock is
    // released before the last reference can go.
    std::lock_guard<std::mutex> guard(lock_);
    auto it = servers_.find(id);
    if (it == servers_.end()) return -1;
    server = std::move(it->second);
    servers_.erase(it);
    return 0;
}

}  // namespace SOKEL_LIB
