/*
 * Runs SIPp as a child process and turns its end into a result. Start builds the command line,
 * spawns the child with its output going to a temporary folder, and leaves a background task
 * waiting for the exit status in a future. WaitListening, Wait and the destructor all look at that
 * future to learn whether the child is still running. The logs are read from the folder, which
 * lasts as long as the runner, so they have to be fetched before it is destroyed.
 */
#include "Platform/SipStack/tests/SippRunner.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace kvsiptest {
namespace {

// A file that does not exist gives an empty string, so diagnostics work even if SIPp wrote no log.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether a socket of ours or SIPp's is bound to the loopback port, read from /proc so that
// the check itself takes nothing away from SIPp.
bool PortOpen(bool tcp, int port) {
    std::ifstream in(tcp ? "/proc/net/tcp" : "/proc/net/udp");
    std::string line;
    std::getline(in, line);
    char wanted[8];
    // /proc shows ports as four upper-case hex digits, so 5060 is looked up as 13C4.
    std::snprintf(wanted, sizeof(wanted), "%04X", port);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        size_t colon = local.find(':');
        if (colon == std::string::npos || local.substr(colon + 1) != wanted) continue;
        if (!tcp || state == "0A") return true;  // 0A: LISTEN
    }
    return false;
}

}  // namespace

SippRunner::SippRunner(Options options) : options_(std::move(options)) {
    char pattern[] = "/tmp/kv_sipp_XXXXXX";
    const char* made = mkdtemp(pattern);
    // If no folder could be made, the logs go straight to /tmp. The prefix check in the destructor
    // then keeps /tmp from being deleted.
    folder_ = made != nullptr ? made : "/tmp";
}

SippRunner::~SippRunner() {
    if (pid_ > 0 && exit_.valid()) {
        // Signals the child only while its status is still outstanding. Once it has been reaped,
        // the pid may belong to another process.
        if (exit_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            kill(pid_, SIGKILL);
        exit_.wait();
    }
    std::string command = "rm -rf '" + folder_ + "'";
    if (folder_.rfind("/tmp/kv_sipp_", 0) == 0) std::system(command.c_str());
}

std::string SippRunner::ScenarioFolder() { return std::string(KV_SIPP_SCENARIO_DIR); }

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket is
// closed on return, so nothing reserves the port for the caller.
int SippRunner::FreePort(int type) {
    int fd = socket(AF_INET, type, 0);
    sockaddr_in a;
    std::memset(&a, 0, sizeof(a));
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

bool SippRunner::Start() {
    std::vector<std::string> args = {"sipp"};
    // SIPp takes the peer's address as a positional argument, needed only when SIPp places the
    // call.
    if (options_.remotePort > 0) args.push_back("127.0.0.1:" + std::to_string(options_.remotePort));
    std::string scenario = options_.scenario.rfind('/', 0) == 0
                               ? options_.scenario
                               : ScenarioFolder() + "/" + options_.scenario;
    args.insert(args.end(), {"-sf",
                             scenario,
                             "-i",
                             "127.0.0.1",
                             "-p",
                             std::to_string(options_.localPort),
                             "-t",
                             options_.tcp ? "t1" : "u1",
                             "-m",
                             std::to_string(options_.calls),
                             "-timeout",
                             std::to_string(options_.timeoutSeconds) + "s",
                             "-timeout_error",
                             "-nostdin",
                             "-trace_err",
                             "-error_file",
                             folder_ + "/errors.log",
                             "-trace_msg",
                             "-message_file",
                             folder_ + "/messages.log"});
    for (const auto& key : options_.keys) args.insert(args.end(), {"-key", key.first, key.second});
    args.insert(args.end(), options_.extra.begin(), options_.extra.end());

    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must not change from here until the
    // spawn.
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string out = folder_ + "/output.log";
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in order: descriptor 1 must be open already for errors to land in the same
    // file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int r = posix_spawnp(&pid_, "sipp", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) {
        pid_ = -1;
        return false;
    }
    pid_t pid = pid_;
    // Forced onto its own thread, because a deferred task would never report ready to the timed
    // waits. This is the one place that reaps the child.
    exit_ = std::async(std::launch::async, [pid] {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        // A child ended by a signal gives 128 plus its number, so SIGKILL (9) reads as 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    });
    if (options_.remotePort > 0) return true;  // SIPp starts; it needs nothing of us
    return WaitListening(std::chrono::seconds(10));
}

bool SippRunner::WaitListening(std::chrono::milliseconds deadline) const {
    auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        if (PortOpen(options_.tcp, options_.localPort)) return true;
        // Serves as the 5 ms pause between checks and also ends the wait early if SIPp quit before
        // opening its port.
        if (exit_.wait_for(std::chrono::milliseconds(5)) == std::future_status::ready) return false;
    }
    return false;
}

int SippRunner::Wait(std::chrono::milliseconds deadline) {
    // get() below empties the future, so a second call after a normal end returns -1.
    if (pid_ <= 0 || !exit_.valid()) return -1;
    if (exit_.wait_for(deadline) != std::future_status::ready) {
        kill(pid_, SIGKILL);
        // Waits for the killed child to be reaped, so that no zombie remains and the destructor
        // finds the future ready.
        exit_.wait();
        return -1;
    }
    return exit_.get();
}

std::string SippRunner::ErrorLog() const { return ReadFile(folder_ + "/errors.log"); }
std::string SippRunner::MessageLog() const { return ReadFile(folder_ + "/messages.log"); }

std::string SippRunner::Diagnostics() const {
    return "--- sipp output\n" + ReadFile(folder_ + "/output.log") + "--- sipp errors\n" +
           ErrorLog() + "--- sipp messages\n" + MessageLog();
}

}  // namespace kvsiptest
