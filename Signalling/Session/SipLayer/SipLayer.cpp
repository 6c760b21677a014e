#include "Signalling/Session/SipLayer/SipLayer.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <osipparser2/osip_port.h>
#include <sys/socket.h>

#include <map>
#include <mutex>
#include <new>
#include <sstream>

#include "Platform/KvLogger/KvLogger.h"
#include "Platform/SipStack/eXosip2.h"
#include "Signalling/Session/SipLayer/SipLayerLog.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"
#include "Signalling/Session/SipLayer/SipServiceImpl.h"

namespace SipLayer {
namespace {

constexpr const char* kUserAgent = "NOVU";

struct SipServerTable {
    std::mutex lock;
    long nextId = 1;                                          // guarded by lock
    std::map<long, std::shared_ptr<SipServiceImpl>> servers;  // guarded by lock
};

// Never destroyed: servers may outlive main.
SipServerTable& Table() {
    static SipServerTable* table = new SipServerTable;
    return *table;
}

void SetError(int* error, int value) {
    if (error != nullptr) *error = value;
}

// Whether one of this machine's interfaces has the IPv4 address.
bool IsLocalAddress(const char* ip) {
    in_addr wanted{};
    if (ip == nullptr || inet_pton(AF_INET, ip, &wanted) != 1) return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* a = list; a != nullptr && !found; a = a->ifa_next) {
        found = a->ifa_addr != nullptr && a->ifa_addr->sa_family == AF_INET &&
                reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr ==
                    wanted.s_addr;
    }
    freeifaddrs(list);
    return found;
}

void Release(eXosip_t* context) {
    eXosip_quit(context);
    osip_free(context);
}

}  // namespace

long Init() {
    KvLogger::Init("log4cxx.properties");
    SipLayerLog::Open();
    return 0;
}

long Fini() { return 0; }

std::shared_ptr<SipServer> CreateServer(const char* name, const char* localIp, int port,
                                        int protocol, const char* mask) {
    return CreateServerEx(nullptr, name, localIp, port, protocol, mask);
}

std::shared_ptr<SipServer> CreateServerEx(int* error, const char* name, const char* localIp,
                                          int port, int protocol, const char* mask) {
    if (protocol != kUdp && protocol != kTcp) {
        SetError(error, kSipBadProtocol);
        return nullptr;
    }
    eXosip_t* context = eXosip_malloc();
    if (context == nullptr) {
        SetError(error, kSipStackFailed);
        return nullptr;
    }
    if (eXosip_init(context) != 0) {
        Release(context);
        SetError(error, kSipStackFailed);
        return nullptr;
    }
    int transport = protocol == kUdp ? IPPROTO_UDP : IPPROTO_TCP;
    // On the address asked for, so that a server made for loopback is not reached from
    // outside. An address this machine does not have (one the platform sees through a NAT)
    // cannot be listened on: then, as without one, every local address.
    const bool onGivenAddress = IsLocalAddress(localIp);
    if (!onGivenAddress && localIp != nullptr && localIp[0] != '\0')
        SipLayerLog::Write(SipLayerLog::kInfo,
                           std::string("本机没有地址") + localIp + "，监听所有地址");
    int listened = eXosip_listen_addr(context, transport, onGivenAddress ? localIp : nullptr,
                                      port, AF_INET, 0);
    if (listened != 0) {
        std::ostringstream text;
        text << "监听失败，端口号：" << port << "错误码：" << listened;
        SipLayerLog::Write(SipLayerLog::kError, text.str());
        Release(context);
        return nullptr;
    }
    int bound = eXosip_get_listen_port(context);
    SipLayerLog::Write(SipLayerLog::kInfo, "监听端口成功：" + std::to_string(bound));
    eXosip_set_user_agent(context, kUserAgent);
    int off = 0;  // a BYE is answered by the notifier's side, through AnswerInvite
    eXosip_set_option(context, EXOSIP_OPT_ENABLE_AUTOANSWERBYE, &off);
    char guessed[16] = {0};
    if (localIp == nullptr) {
        eXosip_guess_localip(context, AF_INET, guessed, sizeof(guessed));
        localIp = guessed;
    }

    SipServerTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    long id = table.nextId++;
    std::shared_ptr<SipServiceImpl> server;
    try {
        server = std::make_shared<SipServiceImpl>(name, context, id, localIp, bound, mask);
    } catch (const std::bad_alloc&) {
        Release(context);
        SetError(error, kSipStackFailed);
        return nullptr;
    }
    table.servers[id] = server;
    SipLayerLog::Write(SipLayerLog::kInfo, "创建SIPServer成功");
    SetError(error, 0);
    return server;
}

std::shared_ptr<SipServer> GetServer(long id) {
    SipServerTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.servers.find(id);
    return it == table.servers.end() ? nullptr : it->second;
}

long DestroyServer(long id) {
    std::shared_ptr<SipServiceImpl> server;
    {
        SipServerTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.servers.find(id);
        if (it == table.servers.end() || it->second->OnListenThread()) return kSipRefused;
        server = std::move(it->second);
        table.servers.erase(it);
    }
    server->Shutdown();
    return 0;
}

}  // namespace SipLayer
