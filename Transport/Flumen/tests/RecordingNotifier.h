/*
 * Turns callbacks, which may arrive on other threads, into entries that a test can wait for and
 * read. Each recording callback appends through Add, which changes a vector under the lock and
 * then wakes the waiters. A test usually calls WaitFor with a condition on the vectors and
 * afterwards copies one out with Get.
 */
#pragma once
// An IAvNotifer that records what the transmitter reports, for tests.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Transport/Flumen/IAvNotifer.h"

// Serves both kinds of delivery: a packet is stored with extension 0, a frame with sequence and
// timestamp 0 and marker true, since its callback does not supply them.
struct ReceivedPacket {
    long handle;
    int payloadType;
    int ssrc;
    char charPayloadType;
    int extension;
    // A copy of the bytes, so it stays valid after the callback has returned.
    std::string payload;
    unsigned short sequence;
    unsigned int timestamp;
    bool marker;
    void* user;
};

struct Bound {
    long handle;
    long connection;
    void* user;
};

struct Ack {
    long handle;
    int ssrc;
    std::string fromIp;
    uint16_t fromPort;
    void* user;
};

class RecordingNotifier : public IAvNotifer {
public:
    long OnReserved0(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    long OnAvBye(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    long OnReserved2(int32_t, int32_t, int32_t) override { return 0; }
    long onRecvAvPacket(long handle, int payloadType, int ssrc, char charPayloadType,
                        const char* data, int len, unsigned short sequence, unsigned int timestamp,
                        bool marker, KvDOMAIN::InetAddress& from, void* user) override {
        // Runs before Add and not inside it, because both take the same non-recursive lock. A bad
        // address is thus flagged before the entry becomes visible.
        CheckDefaultFrom(from);
        Add([&] {
            packets.push_back({handle, payloadType, ssrc, charPayloadType, 0,
                               std::string(data, static_cast<size_t>(len)), sequence, timestamp,
                               marker, user});
        });
        // Called after Add has released the lock, so the hook may itself use Get. A waiting test
        // may wake before the hook has run.
        if (onPacket) onPacket();
        return 0;
    }
    long OnRecvRtpPacket(long handle, int payloadType, int ssrc, char charPayloadType,
                         int extension, const char* data, int len, KvDOMAIN::InetAddress& from,
                         void* user) override {
        CheckDefaultFrom(from);
        Add([&] {
            frames.push_back({handle, payloadType, ssrc, charPayloadType, extension,
                              std::string(data, static_cast<size_t>(len)), 0, 0, true, user});
        });
        if (onPacket) onPacket();
        return 0;
    }
    long OnRecvRtcpPacket(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        return 0;
    }
    long OnRecvReceiverReport(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    long OnAvUdpAck(long handle, int ssrc, KvDOMAIN::InetAddress& from, void* user) override {
        Add([&] { acks.push_back({handle, ssrc, from.IP, from.Port, user}); });
        return 0;
    }
    long OnSendActive(long handle) override {
        Add([&] { sendActive.push_back(handle); });
        return 0;
    }
    long OnAvTcpBound(long handle, long connection, void* user) override {
        Add([&] { bound.push_back({handle, connection, user}); });
        return 0;
    }
    EnHandleRslt OnConnect(long connection, KvDOMAIN::InetAddress) override {
        Add([&] { connects.push_back(connection); });
        return kHandleRsltOk;
    }
    long OnAvTcpClosed(long handle) override {
        Add([&] { closed.push_back(handle); });
        return 0;
    }
    long OnReserved14(int32_t, int32_t, int32_t) override { return 0; }
    long OnReserved15() override { return 0; }

    // Waits (at most 10 s) until the condition, checked under the lock, holds.
    bool WaitFor(const std::function<bool()>& done) {
        // The condition must read the vectors directly; calling Get from it would lock the mutex a
        // second time. On a timeout the result is the condition's last value.
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(10), done);
    }
    template <class T>
    T Get(const T& field) {
        // The field comes in by reference and is copied only once the lock is held, so the
        // caller's copy cannot change under later callbacks.
        std::lock_guard<std::mutex> guard(lock);
        return field;
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<ReceivedPacket> packets;  // guarded by lock
    std::vector<ReceivedPacket> frames;   // guarded by lock
    std::vector<Ack> acks;                // guarded by lock
    std::vector<long> sendActive;         // guarded by lock
    std::vector<Bound> bound;             // guarded by lock
    std::vector<long> connects;           // guarded by lock
    std::vector<long> closed;             // guarded by lock
    bool nonDefaultFrom = false;          // guarded by lock
    std::function<void()> onPacket;       // set before any traffic

private:
    void Add(const std::function<void()>& change) {
        {
            std::lock_guard<std::mutex> guard(lock);
            change();
        }
        // Notifies after unlocking, so a woken waiter need not block on the mutex at once.
        changed.notify_all();
    }
    void CheckDefaultFrom(const KvDOMAIN::InetAddress& from) {
        // The expected address is an empty IP, port 1 and family 0. One deviation sets the flag
        // for good, as nothing here clears it.
        if (from.IP[0] != '\0' || from.Port != 1 || from.Family != 0) {
            std::lock_guard<std::mutex> guard(lock);
            nonDefaultFrom = true;
        }
    }
};
