// Receives one live TCP media stream on loopback (8 Mbit/s, 25 frames a second, each frame's
// packets of 1400 bytes written one by one behind a 2-byte length, as a media server sends
// RTP over TCP) and reports the receiving process's CPU time per megabyte: for a bare blocking
// recv loop (the floor) and for Tarn. Another process sends, so its CPU time is not counted.
// The machine is shared: the two alternate for several rounds and the least of each is
// compared, as load elsewhere only ever adds.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Tarn/TcpServer.h"

// Each round runs a receiver in this process, first the plain socket loop and then the server
// under test, and starts this same executable again as the sender. Both receivers pass their bytes
// to a Framer, which rebuilds the packets and checks them, and MakeResult turns the CPU time since
// the start of the round into a cost per megabyte. The benchmark body keeps the cheapest round of
// each kind in g_summary, which main prints once the library has finished. A round counts as whole
// only if the packets, the bytes and their contents all match the constants below.
extern char** environ;

using KvDOMAIN::InetAddress;

namespace {

constexpr char kSenderFlag[] = "--tcp-sender";

constexpr int kBitRate = 8000000;
constexpr int kFps = 25;
constexpr int kSeconds = 3;
constexpr int kFrameBytes = kBitRate / 8 / kFps;  // 40,000
constexpr int kPacket = 1400;
// Rounded up, so that the short last packet counts: (40000 + 1399) / 1400 = 29.
constexpr int kPacketsPerFrame = (kFrameBytes + kPacket - 1) / kPacket;
constexpr int kFrames = kFps * kSeconds;
constexpr long kPackets = static_cast<long>(kFrames) * kPacketsPerFrame;
constexpr int kRounds = 5;
// A sender that never gets through ends the round as not whole instead of hanging it.
constexpr int kGiveUpSeconds = kSeconds + 30;

// For index 0 to 28: the first 28 packets are full and the last takes the rest, 40000 - 28 * 1400
// = 800 bytes.
int PacketSize(int index) {
    return index + 1 < kPacketsPerFrame ? kPacket : kFrameBytes - index * kPacket;
}

// With the 2-byte lengths: 75 * (40000 + 2 * 29) = 3,004,350 bytes.
constexpr double kStreamBytes = double(kFrames) * (kFrameBytes + 2.0 * kPacketsPerFrame);

// Splits the stream into its packets across reads and checks that each one's bytes all carry
// its number, so that a reordered or lost piece shows.
class Framer {
public:
    // Takes pieces cut anywhere, even between the two length bytes, since header_, length_ and
    // done_ carry the position over to the next call. One call may also finish several packets.
    void Feed(const char* data, size_t len) {
        bytes_ += len;
        while (len > 0) {
            if (header_ < 2) {
                // High byte first: 5 and 0x78 give 1400. The cast to unsigned keeps a byte of 0x80
                // or more from being sign-extended over the high byte.
                length_ = static_cast<uint16_t>(length_ << 8 | static_cast<uint8_t>(*data));
                ++header_;
                ++data;
                --len;
                continue;
            }
            const size_t take = std::min<size_t>(len, length_ - done_);
            // The low byte of the packet's number, as the sender fills it: packet 256 carries 0
            // again. A loss of exactly 256 packets would pass here, but the packet count in
            // MakeResult shows it.
            const char mark = static_cast<char>(packets_);
            for (size_t i = 0; i < take; ++i) bad_ |= data[i] != mark;
            done_ += take;
            data += take;
            len -= take;
            if (done_ == length_) {
                ++packets_;
                header_ = 0;
                length_ = 0;
                done_ = 0;
            }
        }
    }
    long Packets() const { return packets_; }
    // A double holds whole numbers of this size exactly, so MakeResult may compare it with ==.
    double Bytes() const { return bytes_; }
    bool Bad() const { return bad_; }

private:
    int header_ = 0;
    uint16_t length_ = 0;
    size_t done_ = 0;
    long packets_ = 0;
    double bytes_ = 0;
    bool bad_ = false;
};

struct Usage {
    double cpu = 0;
    long switches = 0;
};

// RUSAGE_SELF covers every thread of this process, so work done on a server's own threads counts
// too, while the sender, a child process, does not.
Usage Now() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    Usage now;
    now.cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
              double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    now.switches = u.ru_nvcsw + u.ru_nivcsw;
    return now;
}

// The sender's side: connects to the port and writes the stream at its pace.
int SenderMain(int argc, char** argv) {
    prctl(PR_SET_NAME, "tcp-sender");
    if (argc != 3) return 1;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[2])));
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0) return 1;
    std::vector<char> packet(kPacket + 2);
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    long number = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int i = 0; i < kPacketsPerFrame; ++i, ++number) {
            const int size = PacketSize(i);
            packet[0] = static_cast<char>(size >> 8);
            packet[1] = static_cast<char>(size);
            std::memset(packet.data() + 2, static_cast<char>(number), static_cast<size_t>(size));
            // MSG_NOSIGNAL makes a receiver that has gone away an error return here instead of a
            // SIGPIPE.
            if (send(fd, packet.data(), static_cast<size_t>(size) + 2, MSG_NOSIGNAL) != size + 2)
                return 1;
        }
        // The deadline moves on by 40 ms from the previous deadline, not from the present time, so
        // time spent sending does not add up to drift. The nanoseconds must stay below one second
        // for clock_nanosleep, hence the carry.
        next.tv_nsec += 1000000000L / kFps;
        if (next.tv_nsec >= 1000000000L) {
            next.tv_nsec -= 1000000000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    close(fd);
    return 0;
}

// Returns -1 when the program cannot be started; callers then skip waitpid. The port is in host
// byte order, as SenderMain applies htons itself.
pid_t SpawnSender(uint16_t port) {
    std::vector<std::string> args = {"/proc/self/exe", kSenderFlag, std::to_string(port)};
    std::vector<char*> argv;
    // These pointers lead into args, which must stay unchanged until posix_spawn has returned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

struct Result {
    double cpuMsPerMegabyte = 0;
    double switchesPerMegabyte = 0;
    bool whole = false;
};

Result MakeResult(const Usage& start, const Framer& framer) {
    // Read first, so that the arithmetic below is not charged to the receiver.
    const Usage end = Now();
    Result r;
    const double megabytes = framer.Bytes() / 1e6;
    r.cpuMsPerMegabyte = megabytes > 0 ? (end.cpu - start.cpu) * 1000 / megabytes : 0;
    r.switchesPerMegabyte = megabytes > 0 ? double(end.switches - start.switches) / megabytes : 0;
    r.whole = !framer.Bad() && framer.Packets() == kPackets && framer.Bytes() == kStreamBytes;
    return r;
}

Result RunFloor() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back for the sender.
    // Listening starts before the sender is spawned, so its connect cannot come too early.
    bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof(sa));
    listen(listener, 1);
    socklen_t len = sizeof(sa);
    getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len);
    Framer framer;
    const Usage start = Now();
    const pid_t pid = SpawnSender(ntohs(sa.sin_port));
    pollfd p{listener, POLLIN, 0};
    // Without a connection in time fd stays -1, the loop is skipped and the empty framer makes the
    // round not whole.
    const int fd = poll(&p, 1, kGiveUpSeconds * 1000) == 1 ? accept(listener, nullptr, nullptr) : -1;
    std::vector<char> buffer(64 * 1024);
    while (fd >= 0) {
        const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0) break;
        framer.Feed(buffer.data(), static_cast<size_t>(n));
    }
    const Result result = MakeResult(start, framer);
    if (pid > 0) waitpid(pid, nullptr, 0);
    if (fd >= 0) close(fd);
    close(listener);
    return result;
}

class StreamNotifier : public ITcpNotifier {
public:
    void OnTcpSessionConnect(long, InetAddress) override {}
    int OnTcpSessionDisConnect(long) override {
        {
            // Setting the flag under the lock also makes the framer's earlier writes visible to
            // the thread that returns from WaitEnd.
            std::lock_guard<std::mutex> guard(lock_);
            ended_ = true;
        }
        cv_.notify_all();
        return 0;
    }
    void OnReceiveData(long, const char* data, int len) override {
        framer.Feed(data, static_cast<size_t>(len));
    }
    void OnTcpSessionEvent(long, int) override {}

    bool WaitEnd() {
        std::unique_lock<std::mutex> guard(lock_);
        // The predicate covers a stream that ended before the wait began; false means the time ran
        // out.
        return cv_.wait_for(guard, std::chrono::seconds(kGiveUpSeconds), [this] { return ended_; });
    }

    Framer framer;  // one connection: its calls never overlap

private:
    std::mutex lock_;
    std::condition_variable cv_;
    bool ended_ = false;
};

Result RunTarn() {
    // Declared before the server, so that it is destroyed after it and outlives the pointer handed
    // over.
    StreamNotifier notifier;
    TcpServer server(&notifier);
    server.Start(InetAddress("127.0.0.1", 0));
    const Usage start = Now();
    const pid_t pid = SpawnSender(server.GetListenAddr().Port);
    // A stream that never ended is cut first, so that no callback feeds the framer meanwhile.
    if (!notifier.WaitEnd()) server.Stop();
    const Result result = MakeResult(start, notifier.framer);
    if (pid > 0) waitpid(pid, nullptr, 0);
    server.Stop();
    return result;
}

struct Summary {
    Result floor, tarn;
    double ratio = 0;
    bool whole = true;
    bool done = false;
};
Summary g_summary;

// Picks by CPU time alone and returns that round entire, so the switches come from the same round.
// The list must not be empty.
Result Least(const std::vector<Result>& results) {
    return *std::min_element(results.begin(), results.end(), [](const Result& a, const Result& b) {
        return a.cpuMsPerMegabyte < b.cpuMsPerMegabyte;
    });
}

void BM_TarnReceiveAgainstFloor(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<Result> floors, tarns;
        Summary s;
        for (int round = 0; round < kRounds; ++round) {
            floors.push_back(RunFloor());
            tarns.push_back(RunTarn());
            // One damaged round of either kind clears this for good, even if its figures are not
            // the ones picked.
            s.whole = s.whole && floors.back().whole && tarns.back().whole;
            std::fprintf(stderr,
                         "round %d: floor %.3f ms/MB (%.0f switches/MB), "
                         "Tarn %.3f ms/MB (%.0f switches/MB)\n",
                         round + 1, floors.back().cpuMsPerMegabyte,
                         floors.back().switchesPerMegabyte, tarns.back().cpuMsPerMegabyte,
                         tarns.back().switchesPerMegabyte);
        }
        s.floor = Least(floors);
        s.tarn = Least(tarns);
        s.ratio = s.floor.cpuMsPerMegabyte > 0
                      ? s.tarn.cpuMsPerMegabyte / s.floor.cpuMsPerMegabyte
                      : 0;
        s.done = true;
        g_summary = s;
        state.counters["floor_ms_per_MB"] = s.floor.cpuMsPerMegabyte;
        state.counters["tarn_ms_per_MB"] = s.tarn.cpuMsPerMegabyte;
        state.counters["ratio"] = s.ratio;
    }
}

// One iteration already holds 5 rounds of two 3-second streams, at least 30 s; without the fixed
// count the library would choose the number itself.
BENCHMARK(BM_TarnReceiveAgainstFloor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Checked before the benchmark library sees the arguments, so the child only sends and runs no
    // benchmark of its own.
    if (argc > 1 && std::strcmp(argv[1], kSenderFlag) == 0) return SenderMain(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const Summary& s = g_summary;
    // Stays false when the benchmark did not run, for instance when a filter left it out, and then
    // no figures are printed.
    if (s.done) {
        std::printf("\n1 stream of %d Mbit/s for %d s (%.1f MB), packets of %d bytes, "
                    "least of %d rounds\n",
                    kBitRate / 1000000, kSeconds, kStreamBytes / 1e6, kPacket, kRounds);
        std::printf("floor (blocking recv): %.3f ms CPU per MB, %.0f switches per MB\n",
                    s.floor.cpuMsPerMegabyte, s.floor.switchesPerMegabyte);
        std::printf("Tarn: %.3f ms CPU per MB, %.0f switches per MB\n", s.tarn.cpuMsPerMegabyte,
                    s.tarn.switchesPerMegabyte);
        std::printf("every stream arrived whole: %s\n", s.whole ? "yes" : "NO");
        std::printf("ratio: %.2f\n", s.ratio);
    }
    return 0;
}
