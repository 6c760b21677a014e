#pragma once
// The entry of the signalling library: logging start-up and the making, finding and
// destroying of signalling servers. Any thread may call these.
namespace SOKEL_LIB {

class INetNotifier;
class NetServer;

class SokelDll {
public:
    SokelDll& operator=(const SokelDll&) { return *this; }

    // Starts the SIP layer's logging and the library's logger "Sokel". 0.
    static long Init();
    // Frees nothing: servers are destroyed with DestroyServer before. 0.
    static long Fini();
    // protocol 1 UDP, 2 TCP. The server comes back stopped; null on any failure.
    static NetServer* CreateServer(const char* name, const char* localIp, int port, int protocol,
                                   const char* mask);
    // As CreateServer; error 0, -103 another protocol, -3 the SIP stack failed, -104 the
    // server object could not be made, left as it was when listening failed.
    static NetServer* CreateServerEx(int& error, const char* name, const char* localIp, int port,
                                     int protocol, const char* mask);
    static NetServer* GetServer(long id);
    // Stops the server, destroys its remaining sessions, then the server; -1 when unknown.
    static long DestroyServer(long id);

    // Kept for the callers that link against it; the library never reads or writes it.
    static INetNotifier* m_lpINotifier;
};

}  // namespace SOKEL_LIB
