#pragma once
// The signalling servers of the process, by server identifier. It owns each server from
// its creation to DestroyServer; a lookup holds the server while the caller works with it.
#include <map>
#include <memory>
#include <mutex>

namespace SOKEL_LIB {

class NetServerImpl;

class NetServerRegistry {
public:
    static NetServerRegistry& Instance();

    // 0; an identifier already present keeps its server.
    long Add(long id, std::shared_ptr<NetServerImpl> server);
    std::shared_ptr<NetServerImpl> Find(long id);
    // The server leaves the registry (and goes once nobody holds it); -1 when absent.
    long Remove(long id);

private:
    NetServerRegistry() = default;

    std::mutex lock_;
    std::map<long, std::shared_ptr<NetServerImpl>> servers_;  // guarded by lock_
};

}  // namespace SOKEL_LIB
