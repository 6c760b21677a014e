#pragma once
// What the net interface benchmarks share: the test platform as a program of its own, so that
// only the client's work is counted in the benchmark's process.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Channels/Quillo/CQuillo.h"

extern char** environ;

namespace quillo_bench_support {

constexpr const char* kUser = "34020000002220000001";
constexpr const char* kPassword = "benchpass";

inline pid_t Spawn(const std::vector<std::string>& argv, int inFd, int outFd) {
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (inFd >= 0) posix_spawn_file_actions_adddup2(&actions, inFd, STDIN_FILENO);
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// The test platform program on a free port, streaming `media` in real time to the user.
class PlatformProcess {
public:
    PlatformProcess(const PlatformProcess&) = delete;
    PlatformProcess& operator=(const PlatformProcess&) = delete;
    // `extra` goes on the program's command line after the rest (a fixture folder, say).
    PlatformProcess(const std::string& media, const char* user, const char* password,
                    const std::vector<std::string>& extra = {}) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        std::vector<std::string> argv = {std::string(KV_BIN_DIR) + "/TestPlatform", "--sip-port",
                                         "0", "--quiet", "--media", media, "--user",
                                         std::string(user) + ":" + password};
        argv.insert(argv.end(), extra.begin(), extra.end());
        pid_ = Spawn(argv, -1, fds[1]);
        close(fds[1]);
        if (pid_ < 0) throw std::runtime_error("cannot start the test platform");
        FILE* out = fdopen(fds[0], "r");
        char line[512];
        while (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
            const std::string text = line;
            const size_t sip = text.find("TestPlatform: SIP ");
            if (sip == std::string::npos) continue;
            const size_t end = text.find(" (UDP");
            const size_t colon = text.rfind(':', end);
            port_ = std::atoi(text.substr(colon + 1, end - colon - 1).c_str());
            break;
        }
        if (port_ <= 0) throw std::runtime_error("the test platform printed no SIP port");
        // The rest of its output is drained by nobody: it prints nothing more when quiet.
        out_ = out;
    }
    ~PlatformProcess() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        if (out_ != nullptr) std::fclose(out_);
    }
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    FILE* out_ = nullptr;
};

// The net interface made over TCP and logged in to the platform as the benchmark user, its
// statuses going to `notifier`; null (with the reason printed) when a step fails.
inline CQuillo* LogIn(const PlatformProcess& platform, IKvNetIFNotifier* notifier) {
    char root[] = "";
    if (CQuillo::Init(root) != 0) return nullptr;
    long err = 0;
    CQuillo* quillo = CQuillo::CreateInterface(2, 0, "127.0.0.1", 0, &err);
    if (quillo == nullptr || quillo->SetIFNotifier(notifier) != 0 ||
        quillo->Login("127.0.0.1", platform.Port(), kUser, kPassword, 2) < 0) {
        std::fprintf(stderr, "cannot log in to the test platform (%ld)\n", err);
        return nullptr;
    }
    return quillo;
}

}  // namespace quillo_bench_support
