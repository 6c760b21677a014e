// Receives 64 simultaneous UDP streams of 4 Mbit/s each (25 frames a second, RTP packets of
// 1440 payload bytes, as a media server sends them) on loopback and reports the receiving
// process's CPU time per megabyte that arrived: for a bare poll + recvmmsg loop (the floor)
// and for the transmitter in frame mode. Another process sends, so its CPU time is not counted.
// The sender loses 1 % of the packets and sends about 2 % of them a few places late, as a
// network may; every payload is stamped with its stream, frame and place, so that the
// receiver tells whole frames from damaged ones that were handed up.
// The machine is shared: the two alternate for several rounds and the medians are compared,
// so that a burst of load elsewhere does not decide the ratio.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Transport/Flumen/AvTransmitter.h"

extern char** environ;

using KvDOMAIN::InetAddress;

namespace {

constexpr char kSenderFlag[] = "--udp-sender";

constexpr int kStreams = 64;
constexpr int kBitRate = 4000000;
constexpr int kFps = 25;
constexpr int kSeconds = 3;
constexpr int kFrameBytes = kBitRate / 8 / kFps;  // 20,000
constexpr int kChunk = 1440;
constexpr int kHeader = 12;
constexpr int kPacketsPerFrame = (kFrameBytes + kChunk - 1) / kChunk;
constexpr int kFramesPerStream = kFps * kSeconds;
constexpr long kTotalFrames = static_cast<long>(kStreams) * kFramesPerStream;
constexpr double kTotalMegabytes = double(kStreams) * kFramesPerStream * kFrameBytes / 1e6;

constexpr int kRounds = 5;

// Each packet's payload starts with its stream, its place in the frame and its frame.
constexpr int kStampSize = 8;

// The network's doing, the same in sender and receiver: a pure function of the packet.
uint32_t Mix(int stream, int frame, int index, uint32_t salt) {
    uint32_t x = static_cast<uint32_t>(stream) * 0x9E3779B1u ^
                 static_cast<uint32_t>(frame) * 0x85EBCA77u ^
                 static_cast<uint32_t>(index) * 0xC2B2AE3Du ^ salt;
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    return x ^ (x >> 15);
}

// 1 % of the packets are lost; none of a stream's first frame, as nothing before it could
// show that its start is missing.
bool Lost(int stream, int frame, int index) {
    return frame > 0 && Mix(stream, frame, index, 0x1057u) % 100 == 0;
}

// About 2 % of the packets go out 1 to 3 places late, within their frame's burst.
int Delay(int stream, int frame, int index) {
    const uint32_t x = Mix(stream, frame, index, 0x0DE1u);
    return x % 50 == 0 ? 1 + static_cast<int>((x >> 8) % 3) : 0;
}

// Frames none of whose packets is lost, and the packets that arrive with their payload bytes.
struct Wire {
    long intactFrames = 0;
    long packets = 0;
    double bytes = 0;
};

Wire CountWire() {
    Wire wire;
    for (int s = 0; s < kStreams; ++s) {
        for (int f = 0; f < kFramesPerStream; ++f) {
            bool intact = true;
            for (int i = 0; i < kPacketsPerFrame; ++i) {
                if (Lost(s, f, i)) {
                    intact = false;
                } else {
                    ++wire.packets;
                    wire.bytes += i + 1 < kPacketsPerFrame ? kChunk : kFrameBytes - i * kChunk;
                }
            }
            wire.intactFrames += intact;
        }
    }
    return wire;
}

void PutStamp(char* payload, int stream, int frame, int index) {
    const uint16_t s = static_cast<uint16_t>(stream), i = static_cast<uint16_t>(index);
    const uint32_t f = static_cast<uint32_t>(frame);
    std::memcpy(payload, &s, 2);
    std::memcpy(payload + 2, &i, 2);
    std::memcpy(payload + 4, &f, 4);
}

// A frame handed up is whole when it has the full size and every chunk's stamp names its
// stream, one frame, and its place.
bool IsWholeFrame(const char* data, int len, int stream) {
    if (len != kFrameBytes) return false;
    uint32_t frame = 0;
    for (int i = 0; i < kPacketsPerFrame; ++i) {
        uint16_t s, index;
        uint32_t f;
        const char* stamp = data + static_cast<size_t>(i) * kChunk;
        std::memcpy(&s, stamp, 2);
        std::memcpy(&index, stamp + 2, 2);
        std::memcpy(&f, stamp + 4, 4);
        if (i == 0) frame = f;
        if (s != stream || index != i || f != frame) return false;
    }
    return true;
}

// CPU seconds and context switches of the receiving process (all its threads).
struct Usage {
    double cpu = 0;
    long switches = 0;
};

Usage Now() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    Usage now;
    now.cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
              double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    now.switches = u.ru_nvcsw + u.ru_nivcsw;
    return now;
}

int BoundSocket(uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    socklen_t len = sizeof(sa);
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    port = ntohs(sa.sin_port);
    return fd;
}

// The 64 senders: one socket each, every frame's packets in one burst, the streams spread
// evenly over each 40 ms frame interval.
class Senders {
public:
    Senders() {
        for (int s = 0; s < kStreams; ++s) {
            uint16_t port;
            fds_.push_back(BoundSocket(port));
            ports_.push_back(port);
        }
    }
    ~Senders() {
        for (int fd : fds_) close(fd);
    }
    uint16_t Port(int stream) const { return ports_[static_cast<size_t>(stream)]; }
    static int Ssrc(int stream) { return 1000 + stream; }

    // Starts this program afresh as the sender (SenderMain), before the receiver is set up;
    // it inherits the sockets and waits for Go with the port to send to. posix_spawn shares
    // no pages with the receiver: after a fork the receiver's whole heap would stay
    // copy-on-write while the child lives, and every first write to it would cost the
    // receiver a fault and a TLB shootdown of all its threads.
    void Spawn() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        fcntl(fds[0], F_SETFD, 0);  // the read end goes to the sender
        std::vector<std::string> args = {"/proc/self/exe", kSenderFlag, std::to_string(fds[0])};
        for (int fd : fds_) args.push_back(std::to_string(fd));
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        close(fds[0]);
        go_ = fds[1];
    }
    void Go(uint16_t target) {
        if (write(go_, &target, sizeof(target)) != sizeof(target)) return;
    }
    void Wait() {
        close(go_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Whether the sender is still sending.
    bool Running() {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, nullptr, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }

    // The sender's side: argv holds the read end of the go pipe, then the 64 sockets.
    static int SenderMain(int argc, char** argv) {
        prctl(PR_SET_NAME, "udp-sender");  // told apart from the receiver in profiles
        if (argc != 3 + kStreams) return 1;
        Senders senders(std::vector<char*>(argv + 3, argv + argc));
        uint16_t target = 0;
        if (read(std::atoi(argv[2]), &target, sizeof(target)) == sizeof(target))
            senders.Run(target);
        return 0;
    }

private:
    explicit Senders(const std::vector<char*>& fds) {
        for (char* fd : fds) fds_.push_back(std::atoi(fd));
        packets_.assign(static_cast<size_t>(kStreams) * kPacketsPerFrame * (kHeader + kChunk), 0);
    }

    char* Packet(int stream, int index) {
        return &packets_[(static_cast<size_t>(stream) * kPacketsPerFrame +
                          static_cast<size_t>(index)) *
                         (kHeader + kChunk)];
    }

    void Run(uint16_t target) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(target);
        uint16_t sequence[kStreams] = {};
        timespec next;
        clock_gettime(CLOCK_MONOTONIC, &next);
        const long slotNs = 1000000000L / kFps / kStreams;
        mmsghdr messages[kPacketsPerFrame];
        iovec iov[kPacketsPerFrame];
        for (int frame = 0; frame < kFramesPerStream; ++frame) {
            for (int s = 0; s < kStreams; ++s) {
                int order[kPacketsPerFrame];
                int count = 0;
                for (int i = 0; i < kPacketsPerFrame; ++i) {
                    char* p = Packet(s, i);
                    const int payload =
                        i + 1 < kPacketsPerFrame ? kChunk : kFrameBytes - i * kChunk;
                    const uint32_t ts = static_cast<uint32_t>(frame) * 3600;
                    const uint32_t ssrc = static_cast<uint32_t>(Ssrc(s));
                    ++sequence[s];
                    p[0] = '\x80';
                    p[1] = static_cast<char>((i + 1 == kPacketsPerFrame ? 0x80 : 0) | 96);
                    p[2] = static_cast<char>(sequence[s] >> 8);
                    p[3] = static_cast<char>(sequence[s]);
                    for (int b = 0; b < 4; ++b) p[4 + b] = static_cast<char>(ts >> (24 - 8 * b));
                    for (int b = 0; b < 4; ++b) p[8 + b] = static_cast<char>(ssrc >> (24 - 8 * b));
                    PutStamp(p + kHeader, s, frame, i);
                    iov[i] = {p, static_cast<size_t>(kHeader + payload)};
                    if (!Lost(s, frame, i)) order[count++] = i;
                }
                // A late packet trades places with those sent after it.
                for (int k = count - 1; k >= 0; --k) {
                    const int delay = std::min(Delay(s, frame, order[k]), count - 1 - k);
                    std::rotate(order + k, order + k + 1, order + k + 1 + delay);
                }
                for (int k = 0; k < count; ++k) {
                    messages[k] = mmsghdr{};
                    messages[k].msg_hdr.msg_name = &to;
                    messages[k].msg_hdr.msg_namelen = sizeof(to);
                    messages[k].msg_hdr.msg_iov = &iov[order[k]];
                    messages[k].msg_hdr.msg_iovlen = 1;
                }
                int sent = 0;
                while (sent < count) {
                    const int n = sendmmsg(fds_[static_cast<size_t>(s)], messages + sent,
                                           static_cast<unsigned>(count - sent), 0);
                    if (n <= 0) break;
                    sent += n;
                }
                next.tv_nsec += slotNs;
                if (next.tv_nsec >= 1000000000L) {
                    next.tv_nsec -= 1000000000L;
                    ++next.tv_sec;
                }
                clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            }
        }
    }

    std::vector<int> fds_;
    std::vector<uint16_t> ports_;
    pid_t pid_ = -1;
    int go_ = -1;
    std::vector<char> packets_;
};

struct Result {
    double cpuMsPerMegabyte = 0;
    double megabytes = 0;
    double switchesPerBurst = 0;
    long lost = 0;
};

Result MakeResult(const Usage& start, double bytes, long lost) {
    const Usage end = Now();
    Result r;
    r.megabytes = bytes / 1e6;
    r.cpuMsPerMegabyte = r.megabytes > 0 ? (end.cpu - start.cpu) * 1000 / r.megabytes : 0;
    r.switchesPerBurst = double(end.switches - start.switches) / double(kTotalFrames);
    r.lost = lost;
    return r;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

Result RunFloor() {
    Senders senders;
    senders.Spawn();
    uint16_t port;
    const int fd = BoundSocket(port);
    int size = 104857600;
    if (setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof(size)) != 0) {
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    }
    constexpr int kBatch = 32;
    std::vector<char> buffers(static_cast<size_t>(kBatch) * 65536);
    mmsghdr messages[kBatch];
    iovec iov[kBatch];
    const long expected = CountWire().packets;
    long packets = 0;
    double bytes = 0;
    const Usage start = Now();
    senders.Go(port);
    while (packets < expected) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 2000) != 1) break;  // the sender is done and something was lost
        for (int i = 0; i < kBatch; ++i) {
            iov[i] = {&buffers[static_cast<size_t>(i) * 65536], 65536};
            messages[i] = mmsghdr{};
            messages[i].msg_hdr.msg_iov = &iov[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int n = recvmmsg(fd, messages, kBatch, MSG_DONTWAIT, nullptr);
        for (int i = 0; i < n; ++i) {
            ++packets;
            bytes += messages[i].msg_len > kHeader ? messages[i].msg_len - kHeader : 0;
        }
    }
    const Result result = MakeResult(start, bytes, expected - packets);
    senders.Wait();
    close(fd);
    return result;
}

class CountingNotifier : public IAvNotifer {
public:
    long OnReserved0(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    long OnAvBye(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    long OnReserved2(int32_t, int32_t, int32_t) override { return 0; }
    long OnRecvRtpPacket(long, int, int ssrc, char, int, const char* data, int len, InetAddress&,
                         void*) override {
        ++frames;
        if (!IsWholeFrame(data, len, ssrc - 1000)) ++corrupted;
        return 0;
    }
    long OnRecvRtcpPacket(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        return 0;
    }
    long OnRecvReceiverReport(int32_t, int32_t, int32_t, int32_t, int32_t) override { return 0; }
    long OnAvTcpBound(long, long, void*) override { return 0; }
    long OnAvTcpClosed(long) override { return 0; }
    long OnReserved14(int32_t, int32_t, int32_t) override { return 0; }
    long OnReserved15() override { return 0; }

    std::atomic<long> frames{0};
    std::atomic<long> corrupted{0};
};

// What the transmitter made of the damaged stream, summed over the rounds.
struct FrameCounts {
    long delivered = 0;
    long dropped = 0;
    long corrupted = 0;
    long rejected = 0;
};

Result RunTransmitter(FrameCounts& counts) {
    Senders senders;
    senders.Spawn();
    CountingNotifier notifier;
    AvTransmitter transmitter(&notifier);
    transmitter.Init();
    transmitter.SetSessionBasePort(InetAddress("127.0.0.1", 0), kUdpClientSession);
    const long session = transmitter.StartAvSession(1, kUdpClientSession, 98, nullptr);
    const uint16_t base = static_cast<uint16_t>(transmitter.GetLocalBasePort(session));
    for (int s = 0; s < kStreams; ++s) transmitter.JoinAvSession(session, Senders::Ssrc(s));
    for (int s = 0; s < kStreams; ++s) {
        transmitter.AddDestination(session, InetAddress("127.0.0.1", senders.Port(s)), false);
    }
    const long intact = CountWire().intactFrames;
    const Usage start = Now();
    senders.Go(base);
    // Until every intact frame is in, or nothing more has come for a while after the sender
    // is done (a frame behind a gap near the end may wait for packets that never come).
    long seen = -1;
    auto lastChange = std::chrono::steady_clock::now();
    WaitUntil(
        [&] {
            if (notifier.frames >= intact) return true;
            const long now = notifier.frames + transmitter.GetDroppedFrameCount();
            const auto time = std::chrono::steady_clock::now();
            if (now != seen) {
                seen = now;
                lastChange = time;
                return false;
            }
            return !senders.Running() && time - lastChange > std::chrono::milliseconds(300);
        },
        std::chrono::seconds(kSeconds + 5));
    // Per megabyte that arrived, as for the floor: dropping a damaged frame saves no work.
    const Result result = MakeResult(start, CountWire().bytes, intact - notifier.frames);
    senders.Wait();
    counts.delivered += notifier.frames;
    counts.corrupted += notifier.corrupted;
    counts.dropped += transmitter.GetDroppedFrameCount();
    counts.rejected += transmitter.GetRejectedDatagramCount();
    transmitter.Fini();
    return result;
}

struct Summary {
    double floorMs = 0, transmitterMs = 0, ratio = 0, floorSwitches = 0, transmitterSwitches = 0;
    long floorLost = 0, transmitterLost = 0;
    FrameCounts frames;
    bool done = false;
};
Summary g_summary;

void BM_UdpReceiveAgainstFloor(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<double> floorMs, transmitterMs, ratios, floorSwitches, transmitterSwitches;
        Summary s;
        for (int round = 0; round < kRounds; ++round) {
            const Result floor = RunFloor();
            const Result transmitter = RunTransmitter(s.frames);
            floorMs.push_back(floor.cpuMsPerMegabyte);
            transmitterMs.push_back(transmitter.cpuMsPerMegabyte);
            const double ratio = floor.cpuMsPerMegabyte > 0
                                     ? transmitter.cpuMsPerMegabyte / floor.cpuMsPerMegabyte
                                     : 0;
            if (ratio > 0) ratios.push_back(ratio);
            floorSwitches.push_back(floor.switchesPerBurst);
            transmitterSwitches.push_back(transmitter.switchesPerBurst);
            std::fprintf(stderr,
                         "round %d: floor %.3f ms/MB (%.2f switches/burst), "
                         "transmitter %.3f ms/MB (%.2f switches/burst), ratio %.2f\n",
                         round + 1, floor.cpuMsPerMegabyte, floor.switchesPerBurst,
                         transmitter.cpuMsPerMegabyte, transmitter.switchesPerBurst, ratio);
            s.floorLost += floor.lost;
            s.transmitterLost += transmitter.lost;
        }
        s.floorMs = Median(floorMs);
        s.transmitterMs = Median(transmitterMs);
        s.ratio = Median(ratios);
        s.floorSwitches = Median(floorSwitches);
        s.transmitterSwitches = Median(transmitterSwitches);
        s.done = true;
        g_summary = s;
        state.counters["floor_ms_per_MB"] = s.floorMs;
        state.counters["flumen_ms_per_MB"] = s.transmitterMs;
        state.counters["ratio"] = s.ratio;
        state.counters["corrupted"] = static_cast<double>(s.frames.corrupted);
    }
}

BENCHMARK(BM_UdpReceiveAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kSenderFlag) == 0) return Senders::SenderMain(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Summary& s = g_summary;
    if (s.done) {
        std::printf("\n%d streams x %d Mbit/s for %d s (%.1f MB sent), medians of %d rounds\n",
                    kStreams, kBitRate / 1000000, kSeconds, kTotalMegabytes, kRounds);
        const Wire wire = CountWire();
        std::printf("the network: 1 %% of packets lost, about 2 %% sent 1 to 3 places late; "
                    "%ld of %ld frames a round intact\n",
                    wire.intactFrames, kTotalFrames);
        std::printf("floor (poll + recvmmsg): %.3f ms CPU per MB, %.2f switches per burst, "
                    "%ld packets missing\n",
                    s.floorMs, s.floorSwitches, s.floorLost);
        std::printf("transmitter, frame mode: %.3f ms CPU per MB, %.2f switches per burst, "
                    "%ld datagrams rejected\n",
                    s.transmitterMs, s.transmitterSwitches, s.frames.rejected);
        std::printf("frames over %d rounds: %ld intact on the wire, %ld delivered, %ld dropped as "
                    "damaged, %ld corrupted delivered (target 0)\n",
                    kRounds, wire.intactFrames * kRounds, s.frames.delivered, s.frames.dropped,
                    s.frames.corrupted);
        std::printf("ratio: %.2f (target at most 2)\n", s.ratio);
    }
    return 0;
}
