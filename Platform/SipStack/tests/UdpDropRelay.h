#pragma once
// A loopback UDP relay in front of a peer that drops the first datagrams sent to the peer,
// as a lossy network would, and passes everything else both ways.
#include <atomic>
#include <thread>

namespace kvsiptest {

class UdpDropRelay {
public:
    UdpDropRelay(int peerPort, int drop);
    ~UdpDropRelay();
    UdpDropRelay(const UdpDropRelay&) = delete;
    UdpDropRelay& operator=(const UdpDropRelay&) = delete;

    int Port() const { return port_; }
    int Dropped() const { return dropped_; }
    int Passed() const { return passed_; }

private:
    void Run();

    int socket_ = -1;
    int wake_ = -1;
    int port_ = 0;
    int peerPort_ = 0;
    int drop_ = 0;
    std::atomic<int> dropped_{0};
    std::atomic<int> passed_{0};
    std::thread thread_;
};

}  // namespace kvsiptest
