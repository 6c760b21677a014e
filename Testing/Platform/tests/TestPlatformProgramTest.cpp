/*
 * Checks the built program from outside: its help text, the options it refuses, a client's
 * registration and the commands it takes on standard input. Some tests run it to its end and look
 * at its exit status and output. The others keep it running, take its SIP address from the banner
 * it prints, register a SofiaTestClient there and end the program with SIGTERM, the client being
 * stopped first.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <regex>

#include "Testing/Platform/ManscdpText.h"
#include "Testing/Platform/tests/SofiaTestClient.h"
#include "Testing/Support/Program.h"

extern char** environ;

using namespace kvtest;

namespace {

// KV_BIN_DIR has to be a macro holding a string literal, since the compiler joins it to the name
// that follows.
const std::string kProgram = KV_BIN_DIR "/TestPlatform";

// The program running in the background, its standard output read line by line.
class Running {
public:
    // Only standard output goes into the pipe; standard error and standard input stay those of the
    // test process.
    explicit Running(const std::vector<std::string>& args) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> argv = {kProgram};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (auto& arg : argv) {
            // The pointers lead into the strings of argv, so argv must neither change nor go away
            // before the spawn has returned.
            pointers.push_back(&arg[0]);
        }
        pointers.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, kProgram.c_str(), &actions, nullptr, pointers.data(), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        // With our copy of the write end open, read would never report the end of output after the
        // program has gone.
        close(fds[1]);
        out_ = fds[0];
    }
    ~Running() {
        // Reached with a live program when a test leaves before Terminate; killing and collecting
        // it leaves neither a running server nor a zombie behind.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(out_);
    }
    // The first output line that matches, or empty when none came in time.
    std::string WaitForLine(const std::regex& pattern, std::chrono::milliseconds timeout) {
        // One deadline covers the whole call, however many chunks arrive meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            std::size_t end;
            // Each line looked at is removed, matching or not, so a later call sees only what
            // followed it. Waiting for two lines must therefore keep the order in which the
            // program prints them.
            while ((end = buffer_.find('\n')) != std::string::npos) {
                const std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (std::regex_search(line, pattern)) {
                    return line;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd entry{out_, POLLIN, 0};
            char chunk[512];
            // The buffer is searched before the time is checked, so a timeout of 0 looks only at
            // lines that earlier calls have already read.
            if (left.count() <= 0 || poll(&entry, 1, static_cast<int>(left.count())) != 1) {
                return std::string();
            }
            const ssize_t got = read(out_, chunk, sizeof(chunk));
            // 0 means the program closed its output; an unfinished last line stays in the buffer
            // and isn't returned.
            if (got <= 0) {
                return std::string();
            }
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }
    // Stops it as an operator would and returns its exit status.
    int Terminate() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        // The process is collected and its id may be reused, so the destructor must not signal it.
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    // Bytes read but not yet handed out; may end in the middle of a line.
    std::string buffer_;
};

}  // namespace

TEST(TestPlatformProgram, DocumentsItsOptions) {
    std::string help;
    ASSERT_EQ(RunProgram({kProgram, "--help"}, &help), 0);
    for (const char* option :
         {"--host", "--sip-port", "--media-port", "--platform-id", "--user", "--users-file",
          "--fixtures", "--media", "--pace", "--part-size", "--cameras", "--make-pattern",
          "--all-rights", "--full-right-cameras", "--recent-record-days", "--short-playbacks",
          "--update-key", "--update-folder"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

TEST(TestPlatformProgram, RefusesBadOptionsAndOtherAddressesThanLoopback) {
    std::string output;
    EXPECT_EQ(RunProgram({kProgram, "--no-such-option"}, &output), 2);
    // 70000 lies above 65535, the highest port number.
    EXPECT_EQ(RunProgram({kProgram, "--sip-port", "70000"}, &output), 2);
    EXPECT_EQ(RunProgram({kProgram, "--full-right-cameras", "-1"}, &output), 2);
    EXPECT_EQ(RunProgram({kProgram, "--recent-record-days", "367"}, &output), 2);
    output.clear();
    EXPECT_EQ(RunProgram({kProgram, "--host", "192.0.2.1", "--sip-port", "0"}, &output), 2);
    EXPECT_NE(output.find("loopback"), std::string::npos) << output;
}

TEST(TestPlatformProgram, ServesAClientUntilTerminated) {
    const std::string users = ::testing::TempDir() + "program_users.txt";
    std::ofstream(users) << "# test users\noperator:pass-word\n";
    // Port 0 names no port in advance, so the address to register at has to come from the banner.
    Running program({"--sip-port", "0", "--users-file", users});
    const std::string banner = program.WaitForLine(std::regex("SIP sip:\\S+@127\\.0\\.0\\.1:\\d+"),
                                                   std::chrono::seconds(10));
    ASSERT_FALSE(banner.empty());
    // Holds iterators into banner, which must stay unchanged as long as match is used.
    std::smatch match;
    ASSERT_TRUE(std::regex_search(banner, match, std::regex("SIP (sip:\\S+)")));

    SofiaTestClient client("operator", "tcp");
    ASSERT_TRUE(client.Start());
    EXPECT_EQ(client.Register(match[1].str(), "pass-word").status, 200);
    EXPECT_FALSE(
        program.WaitForLine(std::regex("^REGISTER operator .* -> 200"), std::chrono::seconds(10))
            .empty());
    EXPECT_EQ(program.WaitForLine(std::regex("pass-word"), std::chrono::milliseconds(0)), "")
        << "passwords never reach the output";
    client.Stop();
    // 0 shows that the program handled SIGTERM and exited by itself; dying from the signal would
    // give -1.
    EXPECT_EQ(program.Terminate(), 0);
}

TEST(TestPlatformProgram, TakesCommandsOnItsStandardInput) {
    const std::string users = ::testing::TempDir() + "program_command_users.txt";
    std::ofstream(users) << "operator:pass-word\n";
    // ChildProcess rather than Running, because this test also writes to the program's input.
    ChildProcess program({kProgram, "--sip-port", "0", "--users-file", users, "--quiet"});
    std::string banner;
    // Skips lines up to the banner. ReadLine also returns an empty string when the program ended
    // or stayed silent, which ends the loop and lets the assertion below fail.
    while (!(banner = program.ReadLine()).empty() && banner.find(" SIP ") == std::string::npos) {
    }
    std::smatch match;
    ASSERT_TRUE(std::regex_search(banner, match, std::regex("SIP (sip:\\S+)"))) << banner;
    // The alarm service's address is part of what it prints.
    EXPECT_TRUE(std::regex_search(banner, std::regex("alarm service 127\\.0\\.0\\.1:\\d+")));
    // Sends one command and returns the next line with the program's prefix, without that prefix:
    // "TestPlatform: hangup: 0 calls ended" gives "hangup: 0 calls ended". Lines without the
    // prefix, or about accepted users or the standard input, are passed over. Each command has to
    // be asked through here in turn, or a line left unread would be taken for the next answer.
    const auto answer = [&](const std::string& command) {
        program.Send(command + "\n");
        for (std::string line; !(line = program.ReadLine()).empty();) {
            if (line.rfind("TestPlatform: ", 0) == 0 &&
                line.find("accepts user") == std::string::npos &&
                line.find("standard input") == std::string::npos) {
                return line.substr(std::strlen("TestPlatform: "));
            }
        }
        return std::string();
    };
    // Nobody is logged in yet.
    EXPECT_EQ(answer("alarm 34020000001310000001 3"), "alarm 34020000001310000001 3: -1");

    SofiaTestClient client("operator", "udp");
    ASSERT_TRUE(client.Start());
    ASSERT_EQ(client.Register(match[1].str(), "pass-word").status, 200);
    struct Case {
        std::string command;
        std::string answer;
        std::string element;  // checked in what the client received
        std::string text;
    };
    const Case cases[] = {
        {"alarm 34020000001310000001 3", "alarm 34020000001310000001 3: 200", "Item/AlarmType",
         "3"},
        {"offline 34020000001310000002", "offline 34020000001310000002: 200",
         "DeviceList/Item/Online", "OFFLINE"},
        {"online 34020000001310000002", "online 34020000001310000002: 200",
         "DeviceList/Item/Online", "ONLINE"},
        {"notice ForceUserOffline UserID=operator", "notice ForceUserOffline UserID=operator: 200",
         "UserID", "operator"},
    };
    // Grows by one per case, so each wait is for one more request than before and back() is the
    // one that this case caused. A command that made the platform send two requests would upset
    // this pairing.
    std::size_t received = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(answer(c.command), c.answer);
        ASSERT_TRUE(client.WaitForIncoming(++received, SofiaTestClient::kTimeout)) << c.command;
        EXPECT_EQ(ManscdpChildText(WireToUtf8(client.IncomingRequests().back().body), c.element),
                  c.text)
            << c.command;
    }
    EXPECT_EQ(answer("notice NoSuchNotice"), "notice NoSuchNotice: -2");
    EXPECT_EQ(answer("hangup"), "hangup: 0 calls ended");
    EXPECT_EQ(answer("alarm"), "unknown command or wrong arguments: alarm (see help)");
    EXPECT_EQ(answer("refuse-login -1100"), "refuse-login -1100: logins are refused with -1100");
    // The number given to refuse-login comes back as the body of the 403, which is how a client
    // learns the reason.
    const SofiaTestClient::Answer refused = client.Register(match[1].str(), "pass-word");
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.body, "-1100");
    EXPECT_EQ(answer("accept-login"), "accept-login: logins are accepted");
    // The same client and password succeed again, so the refusal came from the command alone and
    // accept-login lifts it.
    EXPECT_EQ(client.Register(match[1].str(), "pass-word").status, 200);
    client.Stop();
    // The signal has to come before Wait, which forgets the process once it has collected it.
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
}

TEST(TestPlatformProgram, DocumentsItsCommands) {
    std::string help;
    ASSERT_EQ(RunProgram({kProgram, "--help"}, &help), 0);
    // Commands with an argument are looked up together with its name as the help prints it.
    for (const char* command : {"alarm DEVICE-ID", "offline", "online", "notice NAME", "hangup",
                                "refuse-login", "--alarm-port"}) {
        EXPECT_NE(help.find(command), std::string::npos) << command;
    }
}
