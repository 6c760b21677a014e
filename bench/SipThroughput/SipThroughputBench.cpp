// MESSAGE throughput of the SIP stack: a SIPp peer sends MESSAGEs at rising rates, over UDP
// and over TCP, to one stack context whose application answers each with 200. For each run
// it prints how many were answered (and within 50 ms), how many SIPp had to send again, and
// the CPU of our process per 1,000 MESSAGEs. SIPp answering SIPp runs as the reference. Then
// the round trip of one MESSAGE and its 200 between two of our stacks, next to a bare UDP
// ping-pong between two threads, in the same run.
//
// SipThroughputBench [seconds per rate, default 3] [our core, default 0] [peer core, default 1]
//                    [udp|tcp [rate]: that run of ours alone, for a profiler | rtt: the
//                    round trips alone]
// Our process is pinned to one core and SIPp to another.
#include <fcntl.h>
#include <netinet/in.h>
#include <osipparser2/osip_port.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/SipStack/eXosip2.h"
#include "Platform/SipStack/tests/SippRunner.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The summary in main looks up 100, 1000, 3000 and 5000 by value; without one of them here, its
// figures print as 0 or their line is left out.
const int kRates[] = {100, 500, 1000, 2000, 3000, 4000, 5000};
// The rates SIPp answering SIPp runs at as well.
bool IsReferenceRate(int rate) {
    return rate == 100 || rate == 1000 || rate == 3000 || rate == 5000;
}
constexpr int kSippBufferBytes = 4 * 1024 * 1024;

// User and kernel time together: 1 s 200,000 us of user time and 0 s 300,000 us of kernel time
// give 1.5.
double CpuSeconds(const rusage& u) {
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// RUSAGE_SELF covers all threads of this process but not its children, so the CPU that SIPp uses
// stays out of our figure.
double OwnCpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return CpuSeconds(u);
}

// Pid 0 means the calling thread. Threads and children created afterwards inherit the mask, so
// main pins before it starts any, and SIPp needs taskset to get onto another core.
void PinTo(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof(set), &set);
}

// SIPp as a child on its own core, its screen thrown away.
pid_t StartSipp(int core, const std::vector<std::string>& args) {
    // taskset replaces itself with sipp, so the pid returned is that of SIPp itself, and signals
    // and wait4 reach it directly.
    std::vector<std::string> all = {"taskset", "-c", std::to_string(core), "sipp"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, which must not change or go away before the
    // spawn. The list ends with the null pointer that posix_spawnp requires.
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "taskset", &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks until the child has ended. wait4 gives the usage of that one child over its whole life,
// start-up included, where RUSAGE_CHILDREN would add up all children waited for so far.
double WaitCpu(pid_t pid) {
    int status = 0;
    rusage u;
    std::memset(&u, 0, sizeof(u));
    wait4(pid, &status, 0, &u);
    return CpuSeconds(u);
}

// The cumulative figures of the last line of SIPp's statistics file.
std::map<std::string, long long> SippStats(const std::string& file) {
    std::ifstream in(file);
    std::string header;
    std::string line;
    std::string last;
    // The first line names the columns and each later one is a snapshot. The (C) columns are
    // running totals, so the last snapshot holds those of the whole run.
    std::getline(in, header);
    while (std::getline(in, line)) {
        if (!line.empty()) last = line;
    }
    std::map<std::string, long long> stats;
    std::stringstream h(header);
    std::stringstream v(last);
    std::string name;
    std::string value;
    // Names and values are paired by position. atoll turns a column of plain text into 0 and cuts
    // decimals, which does no harm to the counters read here. A missing file gives an empty map.
    while (std::getline(h, name, ';') && std::getline(v, value, ';')) {
        stats[name] = std::atoll(value.c_str());
    }
    return stats;
}

// A reference run leaves residentMb at 0, and PrintRun then omits that column; cpuSeconds there
// belongs to the answering SIPp instead of our process.
struct RunResult {
    long long sent = 0;
    long long answered = 0;
    long long within50ms = 0;
    long long retransmitted = 0;
    double cpuSeconds = 0;  // of the answering side
    double senderCpuSeconds = 0;
    double residentMb = 0;  // of our process at the end of the run
};

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    // Both fields count pages, the second those in memory: 5,120 pages of 4,096 bytes are 20 MB.
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// sent is the number asked for, not one read from the file. Indexing the map yields 0 for an
// absent column, so a run that left no statistics shows as nothing answered.
RunResult ReadSender(const std::string& statFile, long long sent) {
    std::map<std::string, long long> s = SippStats(statFile);
    RunResult r;
    r.sent = sent;
    r.answered = s["SuccessfulCall(C)"];
    r.retransmitted = s["Retransmissions(C)"];
    // The columns are separate bands, not running sums, so under 10 ms, 10 to 20 and 20 to 50 are
    // added. Their names carry the timer name and limits set in the scenario, and must change
    // together with it.
    r.within50ms = s["ResponseTimeRepartitionanswer_<10"] + s["ResponseTimeRepartitionanswer_<20"] +
                   s["ResponseTimeRepartitionanswer_<50"];
    return r;
}

std::vector<std::string> SenderArgs(int port, bool tcp, int rate, long long count, int seconds,
                                    const std::string& statFile) {
    // SIPp ends by itself after count calls (-m). At most ten seconds' worth of calls may be open
    // (-l): 1,000 at 100/s. The time limit ends a run that hangs, after 23 s for a 3 s run.
    return {"127.0.0.1:" + std::to_string(port), "-sf",
            std::string(KV_BENCH_SCENARIO_DIR) + "/message_send.xml", "-i", "127.0.0.1", "-p",
            std::to_string(kvsiptest::SippRunner::FreePort(tcp ? SOCK_STREAM : SOCK_DGRAM)), "-t",
            tcp ? "t1" : "u1", "-r", std::to_string(rate), "-m", std::to_string(count), "-l",
            std::to_string(rate * 10), "-timeout", std::to_string(seconds + 20) + "s",
            "-trace_stat", "-stf", statFile, "-fd", "1",
            // SIPp's own 64 KB would drop the answers of a burst whenever its core is taken
            // by another process: the room our stack has (the reference answerer's too), so
            // that a retransmission tells of the answering side.
            "-buff_size", std::to_string(kSippBufferBytes)};
}

// One stack context answering 200 to every MESSAGE from its application thread.
class Answerer {
public:
    explicit Answerer(bool tcp) {
        context_ = eXosip_malloc();
        eXosip_init(context_);
        eXosip_listen_addr(context_, tcp ? IPPROTO_TCP : IPPROTO_UDP, "127.0.0.1", 0, AF_INET, 0);
        // Port 0 was asked for, so the real one is known only after listening. The thread starts
        // last, when the context is ready for Loop.
        port_ = eXosip_get_listen_port(context_);
        thread_ = std::thread([this] { Loop(); });
    }
    // The loop uses the context until it is joined, so quitting and freeing come after the join.
    // The loop notices the flag after at most one 100 ms wait when no events come.
    ~Answerer() {
        running_ = false;
        thread_.join();
        eXosip_quit(context_);
        osip_free(context_);
    }
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;
    int Port() const { return port_; }
    eXosip_t* Context() const { return context_; }

private:
    void Loop() {
        while (running_) {
            // Called without the context lock. The 100 ms limit returns null on an idle stack and
            // lets the loop look at running_ again.
            eXosip_event_t* e = eXosip_event_wait(context_, 0, 100);
            if (e == nullptr) continue;
            if (e->type == EXOSIP_MESSAGE_NEW) {
                // The stack's own thread works on the same transactions, so building and sending
                // happen under the context lock. Sending takes over the answer, which is therefore
                // not freed here.
                eXosip_lock(context_);
                osip_message_t* answer = nullptr;
                if (eXosip_message_build_answer(context_, e->tid, 200, &answer) == 0) {
                    eXosip_message_send_answer(context_, e->tid, 200, answer);
                }
                eXosip_unlock(context_);
            }
            eXosip_event_free(e);
        }
    }

    eXosip_t* context_ = nullptr;
    int port_ = 0;
    // Written by the destroying thread and read by Loop. Its initial value is in place before the
    // constructor's body starts the thread.
    std::atomic<bool> running_{true};
    std::thread thread_;
};

// Each run gets a new stack context, so transactions left from one rate do not weigh on the next.
RunResult RunOurs(bool tcp, int rate, int seconds, int peerCore, const std::string& folder) {
    Answerer answerer(tcp);
    long long count = static_cast<long long>(rate) * seconds;
    std::string stat = folder + "/ours.csv";
    // The name is the same for each rate: if SIPp wrote nothing, the figures of the run before
    // would be read as this one's.
    std::remove(stat.c_str());
    // Read once the stack is listening, so its set-up is not charged to the messages.
    double before = OwnCpuSeconds();
    pid_t sipp = StartSipp(peerCore, SenderArgs(answerer.Port(), tcp, rate, count, seconds, stat));
    double senderCpu = WaitCpu(sipp);
    RunResult r = ReadSender(stat, count);
    r.cpuSeconds = OwnCpuSeconds() - before;
    r.senderCpuSeconds = senderCpu;
    // Taken while the answerer still exists, so that the transactions its stack still holds are
    // counted.
    r.residentMb = ResidentMb();
    return r;
}

// The answering SIPp gets the core our process otherwise answers on, so both answerers are
// measured under the same conditions.
RunResult RunReference(bool tcp, int rate, int seconds, int ourCore, int peerCore,
                       const std::string& folder) {
    int port = kvsiptest::SippRunner::FreePort(tcp ? SOCK_STREAM : SOCK_DGRAM);
    pid_t answerer =
        StartSipp(ourCore, {"-sf", std::string(KV_BENCH_SCENARIO_DIR) + "/message_answer.xml", "-i",
                            "127.0.0.1", "-p", std::to_string(port), "-t", tcp ? "t1" : "u1",
                            "-buff_size", std::to_string(kSippBufferBytes)});
    // Until the answerer listens.
    for (int i = 0; i < 100; ++i) {
        int fd = socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
        sockaddr_in a;
        std::memset(&a, 0, sizeof(a));
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        // TCP is ready when a connection succeeds. UDP has no handshake, so there a bind that
        // fails shows that the port is taken. After 100 tries 20 ms apart, about 2 s, the run goes
        // on regardless.
        bool taken = tcp ? connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0
                         : bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0;
        // Closed before the next try: a probe whose bind succeeded would otherwise hold the port
        // the answerer needs.
        close(fd);
        if (taken) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    long long count = static_cast<long long>(rate) * seconds;
    std::string stat = folder + "/reference.csv";
    std::remove(stat.c_str());
    pid_t sender = StartSipp(peerCore, SenderArgs(port, tcp, rate, count, seconds, stat));
    double senderCpu = WaitCpu(sender);
    // The answerer is started without a call limit and has to be stopped before WaitCpu, which
    // would otherwise keep waiting for it. The sender has already ended by then.
    kill(answerer, SIGTERM);
    RunResult r = ReadSender(stat, count);
    r.cpuSeconds = WaitCpu(answerer);
    r.senderCpuSeconds = senderCpu;
    return r;
}

void PrintRun(const char* who, const char* transport, int rate, const RunResult& r) {
    // Microseconds per message equal milliseconds per 1,000 messages: 0.6 s over 3,000 answers is
    // 200 us each, printed as 200.0 ms per 1,000.
    double perMessageUs = r.answered > 0 ? r.cpuSeconds * 1e6 / r.answered : 0;
    double senderUs = r.answered > 0 ? r.senderCpuSeconds * 1e6 / r.answered : 0;
    // The temporary string behind c_str() lives until the end of this whole statement, so it is
    // still valid while printf reads it.
    std::printf(
        "%-10s %-3s %5d/s  sent %6lld  answered %6lld  within 50 ms %6lld  retransmitted %6lld"
        "  CPU per 1,000 %7.1f ms (SIPp sender %5.1f ms)%s\n",
        who, transport, rate, r.sent, r.answered, r.within50ms, r.retransmitted, perMessageUs,
        senderUs,
        r.residentMb > 0
            ? ("  resident " + std::to_string(static_cast<int>(r.residentMb)) + " MB").c_str()
            : "");
    std::fflush(stdout);
}

// Round trips of one MESSAGE and its 200 between two of our stacks over UDP.
std::vector<double> StackRoundTrips(int count) {
    Answerer server(false);
    eXosip_t* client = eXosip_malloc();
    eXosip_init(client);
    eXosip_listen_addr(client, IPPROTO_UDP, "127.0.0.1", 0, AF_INET, 0);
    std::string to = "sip:server@127.0.0.1:" + std::to_string(server.Port());
    std::string from = "sip:client@127.0.0.1:" + std::to_string(eXosip_get_listen_port(client));
    std::vector<double> us;
    for (int i = 0; i < count; ++i) {
        auto start = Clock::now();
        eXosip_lock(client);
        osip_message_t* m = nullptr;
        eXosip_message_build_request(client, &m, "MESSAGE", to.c_str(), from.c_str(), nullptr);
        osip_message_set_content_type(m, "Application/MANSCDP+xml");
        const char body[] = "<Notify><CmdType>Keepalive</CmdType></Notify>";
        // The length leaves out the array's closing zero byte, which is not part of the body.
        osip_message_set_body(m, body, sizeof(body) - 1);
        // The stack takes over the message here; it must not be used or freed afterwards.
        eXosip_message_send_request(client, m);
        eXosip_unlock(client);
        for (;;) {
            // Other events are freed and the wait goes on. Null after 1 s without an event gives
            // the trip up, but its time is still recorded, so it appears as a very slow trip.
            eXosip_event_t* e = eXosip_event_wait(client, 1, 0);
            if (e == nullptr) break;
            bool answered = e->type == EXOSIP_MESSAGE_ANSWERED;
            eXosip_event_free(e);
            if (answered) break;
        }
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    eXosip_quit(client);
    osip_free(client);
    return us;
}

// Round trips of a datagram of the same size between two threads on loopback.
std::vector<double> BareRoundTrips(int count) {
    int a = socket(AF_INET, SOCK_DGRAM, 0);
    int b = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The zeroed port lets the system choose, so one address serves both binds; getsockname then
    // tells which ports were given.
    bind(a, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    bind(b, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    sockaddr_in aAddr;
    sockaddr_in bAddr;
    socklen_t len = sizeof(aAddr);
    getsockname(a, reinterpret_cast<sockaddr*>(&aAddr), &len);
    len = sizeof(bAddr);
    getsockname(b, reinterpret_cast<sockaddr*>(&bAddr), &len);
    // Connecting fixes the peer of each socket: plain send and recv suffice, and datagrams from
    // elsewhere are not delivered.
    connect(a, reinterpret_cast<sockaddr*>(&bAddr), sizeof(bAddr));
    connect(b, reinterpret_cast<sockaddr*>(&aAddr), sizeof(aAddr));
    std::string payload(600, 'x');
    std::thread echo([&] {
        char buffer[2048];
        // The same count as the timing loop below, so the thread ends after the last trip and join
        // returns.
        for (int i = 0; i < count; ++i) {
            ssize_t n = recv(b, buffer, sizeof(buffer), 0);
            if (n > 0) send(b, buffer, static_cast<size_t>(n), 0);
        }
    });
    std::vector<double> us;
    char buffer[2048];
    for (int i = 0; i < count; ++i) {
        auto start = Clock::now();
        send(a, payload.data(), payload.size(), 0);
        recv(a, buffer, sizeof(buffer), 0);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    echo.join();
    close(a);
    close(b);
    return us;
}

// CPU of our process per second while one listening stack has nothing to do.
double IdleCpuMsPerSecond(bool tcp) {
    eXosip_t* context = eXosip_malloc();
    eXosip_init(context);
    eXosip_listen_addr(context, tcp ? IPPROTO_TCP : IPPROTO_UDP, "127.0.0.1", 0, AF_INET, 0);
    double before = OwnCpuSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    double ms = (OwnCpuSeconds() - before) * 1000 / 2;
    eXosip_quit(context);
    osip_free(context);
    return ms;
}

// The larger of two costs against the smaller; 0 when either is missing.
double Spread(double a, double b) {
    // The order does not matter: 40 and 50 give 1.25 either way. A real result is never below 1,
    // so 0 can stand for no figure.
    if (a <= 0 || b <= 0) return 0;
    return std::max(a, b) / std::min(a, b);
}

// Takes a copy, so sorting leaves the caller's order alone. An even count yields the upper middle
// value: of 2,000, the 1,001st smallest. A few stalled trips hardly move it.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and becomes 1 second.
    int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    int ourCore = argc > 2 ? std::atoi(argv[2]) : 0;
    int peerCore = argc > 3 ? std::atoi(argv[3]) : 1;
    // Writing to a TCP connection that SIPp has already closed would otherwise end this process.
    signal(SIGPIPE, SIG_IGN);
    PinTo(ourCore);
    char pattern[] = "/tmp/kv_sipbench_XXXXXX";
    // mkdtemp writes the chosen name into pattern, which is why that is a writable array. If it
    // fails, the files go straight into /tmp.
    std::string folder = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    std::printf("MESSAGE throughput, %d s per rate, our process on core %d, SIPp on core %d\n",
                seconds, ourCore, peerCore);
    bool roundTripsOnly = argc > 4 && std::strcmp(argv[4], "rtt") == 0;
    if (argc > 4 && !roundTripsOnly) {
        bool tcp = std::strcmp(argv[4], "tcp") == 0;
        int rate = argc > 5 ? std::atoi(argv[5]) : 3000;
        PrintRun("ours", tcp ? "TCP" : "UDP", rate, RunOurs(tcp, rate, seconds, peerCore, folder));
        return 0;
    }

    for (bool tcp : {false, true}) {
        if (roundTripsOnly) break;
        const char* transport = tcp ? "TCP" : "UDP";
        // Rates with no answers get no entry, and indexing them later gives 0, which the checks
        // before the ratios take as no figure.
        std::map<int, double> cpu;        // ours, per MESSAGE
        std::map<int, double> reference;  // SIPp answering SIPp
        double senderAt3000 = 0;          // SIPp sending to SIPp
        long long retransmittedAt5000 = 0;
        for (int rate : kRates) {
            RunResult ours = RunOurs(tcp, rate, seconds, peerCore, folder);
            PrintRun("ours", transport, rate, ours);
            if (ours.answered > 0) cpu[rate] = ours.cpuSeconds / ours.answered;
            if (rate == 5000) retransmittedAt5000 = ours.retransmitted;
            if (!IsReferenceRate(rate)) continue;
            RunResult sipp = RunReference(tcp, rate, seconds, ourCore, peerCore, folder);
            PrintRun("SIPp-SIPp", transport, rate, sipp);
            if (sipp.answered == 0) continue;
            reference[rate] = sipp.cpuSeconds / sipp.answered;
            if (rate == 3000) senderAt3000 = sipp.senderCpuSeconds / sipp.answered;
        }
        std::printf("%s CPU per MESSAGE, ours beside SIPp answering SIPp:", transport);
        for (int rate : {1000, 3000, 5000}) {
            std::printf("  %d/s %.0f us (SIPp %.0f us)", rate, cpu[rate] * 1e6,
                        reference[rate] * 1e6);
        }
        std::printf("\n");
        double cpuAt100 = cpu[100];
        double cpuAt3000 = cpu[3000];
        double referenceAt100 = reference[100];
        double referenceAt3000 = reference[3000];
        if (senderAt3000 > 0) {
            std::printf(
                "%s CPU per MESSAGE at 3,000/s against the SIPp sender's: %.2f (target at most "
                "2)\n",
                transport, cpuAt3000 / senderAt3000);
        }
        if (cpu[1000] > 0 && cpu[5000] > 0) {
            std::printf(
                "%s CPU per MESSAGE at 5,000/s against 1,000/s: %.2f, %lld retransmitted at "
                "5,000/s (target at most 1, none retransmitted; SIPp answering SIPp %.2f)\n",
                transport, cpu[5000] / cpu[1000], retransmittedAt5000,
                reference[1000] > 0 ? reference[5000] / reference[1000] : 0);
        }
        // The same cost at both rates: the larger against the smaller.
        if (cpuAt100 > 0 && cpuAt3000 > 0) {
            std::printf(
                "%s CPU per MESSAGE at 100/s and at 3,000/s, the larger against the smaller: "
                "%.2f (target at most 1.5; SIPp answering SIPp %.2f)\n",
                transport, Spread(cpuAt100, cpuAt3000), Spread(referenceAt100, referenceAt3000));
        }
    }

    std::printf("idle stack: %.3f ms CPU per second over UDP, %.3f over TCP (target under 1)\n",
                IdleCpuMsPerSecond(false), IdleCpuMsPerSecond(true));
    const int trips = 2000;
    std::vector<double> bare = BareRoundTrips(trips);
    std::vector<double> stack = StackRoundTrips(trips);
    // The ratio is taken between medians of the same number of trips, and is 0 if the bare one is
    // missing.
    double ratio = Median(bare) > 0 ? Median(stack) / Median(bare) : 0;
    std::printf(
        "round trip, median of %d: MESSAGE/200 between two stacks %.1f us, bare UDP ping-pong "
        "%.1f us: %.2f (target at most 8)\n",
        trips, Median(stack), Median(bare), ratio);
    std::string command = "rm -rf '" + folder + "'";
    // Only a folder made by mkdtemp above has this prefix. With the fallback the test fails, so
    // /tmp itself is never removed.
    if (folder.rfind("/tmp/kv_sipbench_", 0) == 0) std::system(command.c_str());
    return 0;
}
