/*
 * Starts programs with posix_spawnp and gathers their output through a pipe. Spawn does this for
 * both kinds of use: RunProgram reads to the end of output and then collects the exit code, while
 * ChildProcess keeps the pipe ends so that a test can send text and read lines in turn. The caller
 * of Spawn owns the process and the pipe ends it returns.
 */
#include "Testing/Support/Program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace kvtest {
namespace {

struct Child {
    pid_t pid = -1;
    int input = -1;   // our end of its standard input, -1 when not wanted
    int output = -1;  // our end of its standard output and error
};

Child Spawn(const std::vector<std::string>& args, bool wantInput) {
    if (args.empty()) throw std::runtime_error("no program to start");
    int out[2];
    int in[2] = {-1, -1};
    // O_CLOEXEC keeps these ends out of other programs started meanwhile; one holding the write
    // end would delay the end of output. The copies made by adddup2 don't carry the flag, so the
    // child keeps its 0, 1 and 2.
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (wantInput && pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (wantInput) {
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child child;
    // posix_spawn, not QProcess, whose vfork-like clone resets ThreadSanitizer's state in the
    // caller's memory (see scripts/sanitize).
    const int rc = posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies; ours must go, or reading would never meet the end of output.
    close(out[1]);
    if (wantInput) close(in[0]);
    if (rc != 0) {
        close(out[0]);
        if (wantInput) close(in[1]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    child.output = out[0];
    child.input = wantInput ? in[1] : -1;
    return child;
}

int WaitExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& args) {
    Child child = Spawn(args, false);
    ProgramResult result;
    char buffer[4096];
    ssize_t n;
    // Reads everything before waiting: a program that fills the pipe blocks until someone reads,
    // so waiting first could last forever.
    while ((n = read(child.output, buffer, sizeof(buffer))) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(child.output);
    result.exitCode = WaitExit(child.pid);
    return result;
}

int RunProgram(const std::vector<std::string>& args, std::string* output) {
    ProgramResult result;
    try {
        result = RunProgram(args);
    } catch (const std::exception& e) {
        // A program that could not start leaves the reason where its output would have been.
        if (output != nullptr) *output = e.what();
        return -1;
    }
    if (output != nullptr) *output = std::move(result.output);
    return result.exitCode;
}

bool HaveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr || name.empty()) return false;
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        // Empty PATH entries are skipped, not taken as the current folder.
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::vector<std::string> SplitArgs(const std::string& words) {
    std::vector<std::string> args;
    std::istringstream in(words);
    for (std::string word; in >> word;) args.push_back(word);
    return args;
}

ChildProcess::ChildProcess(const std::vector<std::string>& args) {
    Child child = Spawn(args, true);
    pid_ = child.pid;
    input_ = child.input;
    output_ = child.output;
}

ChildProcess::~ChildProcess() {
    // The output pipe stays open until the program has ended, so it can still write while it
    // finishes.
    Wait();
    close(output_);
}

// Input and process are each marked -1 once done with, so a second call, such as the destructor's
// after the test's own, just returns the stored exit code.
int ChildProcess::Wait() {
    if (input_ >= 0) {
        close(input_);  // end of input ends the program
        input_ = -1;
    }
    if (pid_ > 0) {
        exitCode_ = WaitExit(pid_);
        pid_ = -1;
    }
    return exitCode_;
}

void ChildProcess::Signal(int signal) {
    // After Wait the id may belong to another process, so nothing is sent.
    if (pid_ > 0) kill(pid_, signal);
}

void ChildProcess::Send(const std::string& text) {
    size_t done = 0;
    // write may take only part of the text; the loop sends the rest. After Wait this does nothing.
    while (input_ >= 0 && done < text.size()) {
        const ssize_t n = write(input_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

std::string ChildProcess::ReadLine(int deadlineMs) {
    for (;;) {
        const size_t end = pending_.find('\n');
        // Bytes after the line stay for the next call: "a\nb" returns "a" and keeps "b". An empty
        // line from the program looks the same as no line.
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        pollfd p{output_, POLLIN, 0};
        // The deadline starts anew for each chunk.
        if (poll(&p, 1, deadlineMs) <= 0) return std::string();
        char buffer[1024];
        const ssize_t n = read(output_, buffer, sizeof(buffer));
        if (n <= 0) return std::string();
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace kvtest
