// TestPlatform: the test platform from the command line, for running the client by hand and for
// scripts. Runs until SIGINT or SIGTERM; takes commands on its standard input meanwhile.
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <string>
#include <thread>

#include "Testing/Platform/ConsoleCommands.h"
#include "Testing/Platform/TestPattern.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Platform/UpdateService.h"

namespace {

// This text is kept by hand beside the parser in main, so an option or default changed there must
// be changed here too. The help option prints it followed by the list of console commands.
const char kUsage[] =
    "Usage: TestPlatform [options]\n"
    "A management platform and its media server on loopback, for the client's tests and for\n"
    "running the client by hand. SIP over UDP and TCP on one port, media over TCP and UDP on\n"
    "another.\n"
    "\n"
    "Options:\n"
    "  --host ADDRESS         loopback address to listen on (default 127.0.0.1; 127.x.x.x only)\n"
    "  --sip-port PORT        SIP port, UDP and TCP (default 5060; 0 takes a free port)\n"
    "  --media-port PORT      media server port, TCP and UDP (default 0: a free port)\n"
    "  --platform-id ID       the platform's 20-digit SIP identifier and digest realm\n"
    "                         (default 34020000002000000001)\n"
    "  --alarm-port PORT      the alarm service's SIP port, UDP and TCP (default 0: a free\n"
    "                         port); the platform names it to the client that asks\n"
    "  --user NAME:PASSWORD   accept this user (repeatable); passwords given here show in the\n"
    "                         process list, --users-file keeps them out of it\n"
    "  --users-file FILE      accept the users of FILE, one NAME:PASSWORD per line, '#' comments\n"
    "                         (default without --user: fixtures/users.txt)\n"
    "  --fixtures DIR         catalogue and notice fixtures (default: TestPlatformData/fixtures\n"
    "                         beside the program)\n"
    "  --media FILE           MPEG program stream that every call streams (default:\n"
    "                         TestPlatformData/pattern.ps beside the program)\n"
    "  --pace FACTOR          media pacing: 1 real time (default), 2 twice as fast, 0 as fast\n"
    "                         as the receiver takes it\n"
    "  --part-size N          items per catalogue part (default: per catalogue, as a platform)\n"
    "  --cameras N            answer the camera catalogue with N generated cameras\n"
    "  --all-rights           every right on the generated cameras (enough for 64 panes)\n"
    "  --full-right-cameras N that many PTZ cameras on line with every right in their own\n"
    "                         department 监控中心 (default 16: enough for 16 panes; 0 none)\n"
    "  --recent-record-days N recordings of every camera, half an hour every two hours, on\n"
    "                         the N days up to now (default 7; 0 none)\n"
    "  --short-playbacks      a playback plays the media file once instead of the looped\n"
    "                         pattern for the whole recording\n"
    "  --records N            answer record searches with N generated recordings of\n"
    "                         camera 34020000001310000001 on 2013-05-07, 50 per part\n"
    "  --make-pattern FILE    write the H.264 test pattern as a program stream to FILE (made with\n"
    "                         the ffmpeg program) and exit\n"
    "  --pattern-seconds N    length of the pattern that --make-pattern writes (default 4)\n"
    "  --update-key FILE      run the update service (HTTP on the host, a free port) whose\n"
    "                         \"update\" command offers a newer version signed with the release\n"
    "                         key of FILE (128 hex digits, libsodium's Ed25519 secret key)\n"
    "  --update-folder DIR    where the update service keeps what it offers (default: a\n"
    "                         temporary folder)\n"
    "  --quiet                do not print each request received\n"
    "  --help                 show this text\n"
    "\n"
    "Point the client at the printed SIP address: server IP and port as printed, server ID the\n"
    "platform identifier, and one of the users above. A wrong user name is refused with -1102,\n"
    "a wrong password with -1103.\n"
    "\n";

// Adds the users of a file to those already in the options; a name that is there already gets the
// password from the file, even if it came from the command line. Spaces are kept as part of the
// name or password. On a malformed line the users read so far stay in the options, and main gives
// up.
bool ReadUsers(const std::string& path, kvtest::PlatformOptions* options, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(file, line)) {
        // Files with Windows line ends would otherwise put a carriage return at the end of each
        // password.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The first colon divides the line, so a password may contain colons: ann:a:b gives the
        // user ann and the password a:b. An empty name is refused, an empty password is accepted.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            *error = path + ": a line is not NAME:PASSWORD";
            return false;
        }
        options->users[line.substr(0, colon)] = line.substr(colon + 1);
    }
    return true;
}

// Accepts a whole decimal number within low and high, both included. An empty text fails because
// no digit was consumed, and 80x fails because text is left over. A number too large for long is
// clamped to its limit, which lies above the ranges main passes. The value is written even when
// the result is false, so callers must check the result first.
bool ReadNumber(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && *value >= low && *value <= high;
}

// Prints one line per request, such as one starting with "alarm REGISTER" for the alarm service;
// the platform's own requests have no prefix. The error part appears only when there is one.
void PrintRequest(const char* service, const kvtest::ReceivedRequest& request) {
    std::printf("%s%s %s %s %s SN=%d -> %d%s%s\n", service, request.method.c_str(),
                request.user.c_str(), request.root.c_str(), request.cmdType.c_str(), request.sn,
                request.status, request.error.empty() ? "" : " error: ", request.error.c_str());
    // Output to a pipe or file is buffered in blocks, so without the flush a script would see
    // requests late.
    std::fflush(stdout);
}

// Runs the commands of standard input line by line until it ends or `wake` is written. The
// end of the input ends only the commands: a platform started in the background keeps running.
void ReadCommands(kvtest::ConsoleCommands& commands, int wake) {
    constexpr std::size_t kMaxLine = 4096;
    std::string pending;
    for (;;) {
        // Waits without a time limit on both the input and the wake pipe. A blocking read of the
        // input alone could not be ended by main at shutdown.
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wake, POLLIN, 0}};
        // The wake pipe is checked before the input, so a stop takes precedence over commands that
        // are waiting to be read.
        if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) {
            return;
        }
        char chunk[512];
        // The wake pipe was ruled out above, so it is the input that became ready, by data or by a
        // hang-up, and this read does not block. At the end of the input it returns 0.
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof(chunk));
        if (got <= 0) {
            return;
        }
        pending.append(chunk, static_cast<std::size_t>(got));
        // A chunk can hold several lines or part of one. From "help\nsta" the loop runs help and
        // leaves sta in pending until the rest of its line arrives.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string answer = commands.Run(line);
            if (!answer.empty()) {
                std::printf("TestPlatform: %s\n", answer.c_str());
                std::fflush(stdout);
            }
        }
        // Complete lines have been removed by now, so this measures an unfinished line and bounds
        // the memory that input without line ends can take.
        if (pending.size() > kMaxLine) {
            std::printf("TestPlatform: a line longer than %zu bytes is dropped\n", kMaxLine);
            std::fflush(stdout);
            pending.clear();
        }
    }
}

// Returns the exit status 2, so that main can report and leave in one statement. Messages go to
// standard error, apart from the output that scripts read.
int Fail(const std::string& message) {
    std::cerr << "TestPlatform: " << message << "\n";
    return 2;
}

}  // namespace

// Parses the options, then either writes a pattern file and exits or runs the platform until a
// signal arrives. Everything past the option parsing depends on order: signals are blocked before
// threads exist, observers are set before Start, and the console thread ends before the services
// it uses.
int main(int argc, char** argv) {
    kvtest::PlatformOptions options;
    // These values replace the defaults of PlatformOptions for use by hand and can be overridden
    // by the options below, apart from the decoding status.
    options.sipPort = 5060;
    options.decodeServiceStatus = 1;  // a client's video-wall commands need the service up
    // An operator's catalogue: panes to fill, recordings of the last days that last.
    options.fullRightCameras = 16;
    options.recentRecordDays = 7;
    options.playbackSpansOffer = true;
    std::string usersFile;
    std::string patternFile;
    std::string updateKey;
    std::string updateFolder;
    kvtest::TestPatternSpec pattern;
    bool quiet = false;
    // Options without a value use continue and advance by one; the others fall through to the
    // extra step at the end of the loop. When an option is repeated the last one wins, except that
    // users add up by name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const char* value = hasValue ? argv[i + 1] : "";
        long number = 0;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << kvtest::ConsoleCommands::Help();
            return 0;
        } else if (arg == "--quiet") {
            quiet = true;
            continue;
        } else if (arg == "--all-rights") {
            options.generatedCameraRights = true;
            continue;
        } else if (arg == "--short-playbacks") {
            options.playbackSpansOffer = false;
            continue;
        } else if (!hasValue) {
            // The options without a value were handled above, so they may stand last. Anything
            // else in last place ends here, for example --host with no address after it.
            return Fail("unknown option or missing value: " + arg + " (see --help)");
        } else if (arg == "--host") {
            options.host = value;
        } else if (arg == "--sip-port" || arg == "--media-port" || arg == "--alarm-port") {
            if (!ReadNumber(value, 0, 65535, &number)) {
                return Fail("not a port: " + std::string(value));
            }
            // The reference selects the field to set, so the three port options share one range
            // check. Port 0 is allowed and asks for a free port.
            int& port = arg == "--sip-port"     ? options.sipPort
                        : arg == "--media-port" ? options.mediaPort
                                                : options.alarmPort;
            port = static_cast<int>(number);
        } else if (arg == "--platform-id") {
            options.platformId = value;
        } else if (arg == "--user") {
            const std::string user = value;
            const std::size_t colon = user.find(':');
            // The same rule as in the users file: the name must not be empty and ends at the first
            // colon.
            if (colon == std::string::npos || colon == 0) {
                return Fail("--user takes NAME:PASSWORD");
            }
            options.users[user.substr(0, colon)] = user.substr(colon + 1);
        } else if (arg == "--users-file") {
            usersFile = value;
        } else if (arg == "--fixtures") {
            options.fixtureFolder = value;
        } else if (arg == "--media") {
            options.mediaFile = value;
        } else if (arg == "--pace") {
            char* end = nullptr;
            options.pace = std::strtod(value, &end);
            // Refuses text without a number, text left over as in 2x, and negative factors. Zero
            // is valid and means no pacing.
            if (end == value || *end != '\0' || options.pace < 0) {
                return Fail("not a pace: " + std::string(value));
            }
        } else if (arg == "--full-right-cameras" || arg == "--recent-record-days") {
            // The two options have different upper limits, 9999 cameras and 366 days.
            if (!ReadNumber(value, 0, arg == "--full-right-cameras" ? 9999 : 366, &number)) {
                return Fail("not a count: " + std::string(value));
            }
            int& option = arg == "--full-right-cameras" ? options.fullRightCameras
                                                        : options.recentRecordDays;
            option = static_cast<int>(number);
        } else if (arg == "--part-size" || arg == "--cameras" || arg == "--records") {
            if (!ReadNumber(value, 0, 10000000, &number)) {
                return Fail("not a count: " + std::string(value));
            }
            int& option = arg == "--part-size" ? options.partSize
                          : arg == "--cameras" ? options.generatedCameras
                                               : options.generatedRecords;
            option = static_cast<int>(number);
        } else if (arg == "--update-key") {
            updateKey = value;
        } else if (arg == "--update-folder") {
            updateFolder = value;
        } else if (arg == "--make-pattern") {
            patternFile = value;
        } else if (arg == "--pattern-seconds") {
            if (!ReadNumber(value, 1, 3600, &number)) {
                return Fail("not a length in seconds: " + std::string(value));
            }
            pattern.seconds = static_cast<int>(number);
        } else {
            return Fail("unknown option: " + arg + " (see --help)");
        }
        // Skips the value just used, so that it is not read as an option in the next round.
        ++i;
    }

    std::string error;
    // This waits until all options are read, so --pattern-seconds works on either side of
    // --make-pattern. No platform is started in this mode.
    if (!patternFile.empty()) {
        if (!kvtest::TestPattern::Make(pattern, patternFile, &error)) {
            return Fail(error);
        }
        return 0;
    }
    // Start works out the same default, but the users file is needed earlier, because the platform
    // copies its users when it is constructed.
    const std::string fixtures = options.fixtureFolder.empty()
                                     ? kvtest::TestPlatform::DefaultDataFolder() + "/fixtures"
                                     : options.fixtureFolder;
    // The default file is for runs that name no users at all. If both --user and --users-file are
    // given, the two sets are merged.
    if (usersFile.empty() && options.users.empty()) {
        usersFile = fixtures + "/users.txt";
    }
    if (!usersFile.empty() && !ReadUsers(usersFile, &options, &error)) {
        return Fail(error);
    }

    // Signals are taken by sigwait below, not by whichever thread they happen to hit.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit this mask, so it has to be set before the platform starts its own. Left
    // unblocked, either signal would end the process by default, without the orderly stop below.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    kvtest::TestPlatform platform(options);
    // Set before Start so that the first request is printed too.
    if (!quiet) {
        platform.OnRequest(
            [](const kvtest::ReceivedRequest& request) { PrintRequest("", request); });
        platform.OnAlarmRequest(
            [](const kvtest::ReceivedRequest& request) { PrintRequest("alarm ", request); });
    }
    if (!platform.Start(&error)) {
        return Fail(error);
    }
    // The ports are read from the running platform, because an option of 0 leaves the choice to
    // the system.
    std::printf(
        "TestPlatform: SIP %s (UDP and TCP), media %s:%d (TCP and UDP), alarm service "
        "%s:%d\n",
        platform.SipUri().c_str(), options.host.c_str(), platform.MediaPort(), options.host.c_str(),
        platform.AlarmPort());
    // Prints the names without their passwords.
    for (const auto& user : options.users) {
        std::printf("TestPlatform: accepts user %s\n", user.first.c_str());
    }
    std::unique_ptr<kvtest::UpdateService> update;
    // mkdtemp replaces the X characters in place, so this must be a writable array. It stays in
    // scope until the end, where it tells a folder made here from one given by --update-folder.
    char temporary[] = "/tmp/kv-update-XXXXXX";
    if (!updateKey.empty()) {
        if (updateFolder.empty()) {
            if (mkdtemp(temporary) == nullptr) return Fail("cannot make the update folder");
            updateFolder = temporary;
        }
        update = std::make_unique<kvtest::UpdateService>(options.host, updateFolder, updateKey);
        if (!update->Start(&error)) {
            return Fail(error);
        }
        std::printf("TestPlatform: update service http://%s:%d (\"update\" offers a version)\n",
                    options.host.c_str(), update->Port());
    }
    std::printf("TestPlatform: takes commands on standard input (\"help\" lists them)\n");
    // Flushed so that a script that started the program can read the addresses at once.
    std::fflush(stdout);

    // Carries the stop signal from main to the console thread, which polls the read end.
    int wake[2];
    if (pipe(wake) != 0) {
        return Fail("cannot make a pipe");
    }
    // The update service pointer is null when no --update-key was given. The commands work on both
    // objects, so they must outlive the console thread.
    kvtest::ConsoleCommands commands(platform, update.get());
    std::thread console(ReadCommands, std::ref(commands), wake[0]);
    int signal = 0;
    // Blocks until SIGINT or SIGTERM. The end of standard input ends the console thread but not
    // this wait.
    sigwait(&signals, &signal);
    // The value of the byte has no meaning; its arrival makes the pipe readable, and the console
    // thread returns without reading it.
    const char stop = 1;
    (void)!write(wake[1], &stop, 1);
    // A command in progress finishes first. Closing the pipe or stopping the platform before this
    // would take them away from a thread still using them.
    console.join();
    close(wake[0]);
    close(wake[1]);
    platform.Stop();
    if (update) {
        update->Stop();
        // Compares the text of the paths: a folder made here is deleted with its contents, one
        // given by the user is kept. A failed deletion does not change the exit status.
        if (updateFolder == temporary) {
            std::error_code ignored;
            std::filesystem::remove_all(updateFolder, ignored);
        }
    }
    return 0;
}
