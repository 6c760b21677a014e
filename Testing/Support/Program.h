#pragma once
// Outside programs for tests (sqlite3, ffmpeg, ffprobe, sipp …), started with an argument
// vector, never through a shell.
#include <sys/types.h>

#include <string>
#include <vector>

namespace kvtest {

struct ProgramResult {
    int exitCode = -1;   // -1 when it did not exit normally
    std::string output;  // standard output and error together
};

// Runs the program (looked up on PATH) to its end, standard input from /dev/null.
ProgramResult RunProgram(const std::vector<std::string>& args);
// The same: the exit code (-1 when it could not start or did not exit normally), what it
// wrote into output when that is not null.
int RunProgram(const std::vector<std::string>& args, std::string* output);

// Whether a program of that name is on PATH.
bool HaveProgram(const std::string& name);

// Words separated by blanks, for option lists written as one text (no quoting).
std::vector<std::string> SplitArgs(const std::string& words);

// A running program whose standard input and output the test holds.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& args);
    // Closes its input and waits for it to end.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Send(const std::string& text);
    // Sends the signal to the program while it runs (a program that needs more than the end
    // of its input to end, such as a server, or a test of its signal handling); Wait then
    // collects it.
    void Signal(int signal);
    // The next output line; empty when the program ended or nothing came within the deadline.
    std::string ReadLine(int deadlineMs = 10000);
    // Closes its input and waits for the exit code.
    int Wait();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int exitCode_ = -1;
    std::string pending_;
};

}  // namespace kvtest
