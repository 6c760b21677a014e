#pragma once
// Runs one SIPp scenario as a child process on loopback and reports how it ended.
#include <sys/types.h>

#include <chrono>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace kvsiptest {

class SippRunner {
public:
    struct Options {
        std::string scenario;  // file name below the scenario folder, or an absolute path
        bool tcp = false;      // -t t1, else -t u1
        int localPort = 0;     // SIPp's own port
        int remotePort = 0;    // our port, for scenarios where SIPp starts
        int calls = 1;         // -m
        int timeoutSeconds = 20;
        std::vector<std::pair<std::string, std::string>> keys;  // -key name value
        std::vector<std::string> extra;
    };

    explicit SippRunner(Options options);
    ~SippRunner();
    SippRunner(const SippRunner&) = delete;
    SippRunner& operator=(const SippRunner&) = delete;

    // Starts SIPp; for scenarios that wait for us, also waits until its port is open.
    bool Start();
    // SIPp's exit status (0: every call passed), or -1 when it has not ended in time (it is
    // killed then).
    int Wait(std::chrono::milliseconds deadline = std::chrono::seconds(30));
    // What SIPp logged: its unexpected messages and the messages it saw.
    std::string ErrorLog() const;
    std::string MessageLog() const;
    std::string Diagnostics() const;

    // A loopback port that is free now, for SOCK_DGRAM or SOCK_STREAM.
    static int FreePort(int type);
    static std::string ScenarioFolder();

private:
    bool WaitListening(std::chrono::milliseconds deadline) const;

    Options options_;
    std::string folder_;
    pid_t pid_ = -1;
    std::future<int> exit_;
};

}  // namespace kvsiptest
