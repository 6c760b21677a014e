// Runs a test program with a home and XDG folders of its own, made for this run and removed
// after it, so that no test reads or writes the user's real configuration, cache, state or
// runtime folders (logs, traces, keys, the single-instance socket).
//   with-test-home <program> [<argument>...]
// Every test runs through here: a program of its own costs one process start, where a shell
// script with its helpers cost several for each test.
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace with_test_home {

volatile sig_atomic_t child = 0;

void ForwardTerm(int) {
    if (child > 0) kill(child, SIGTERM);
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    remove(path);
    return 0;
}

}  // namespace with_test_home

int main(int argc, char** argv) {
    using namespace with_test_home;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> [<argument>...]\n", argv[0]);
        return 2;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string work = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                       "/kv-test-home.XXXXXX";
    if (mkdtemp(work.data()) == nullptr) {
        std::perror("with-test-home: mkdtemp");
        return 2;
    }
    const struct {
        const char* variable;
        const char* folder;
    } homes[] = {{"HOME", "home"},           {"XDG_CONFIG_HOME", "config"},
                 {"XDG_CACHE_HOME", "cache"}, {"XDG_STATE_HOME", "state"},
                 {"XDG_DATA_HOME", "data"},   {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& home : homes) {
        const std::string folder = work + "/" + home.folder;
        // chmod as well: the mode must not depend on the caller's umask.
        if (mkdir(folder.c_str(), 0700) != 0 || chmod(folder.c_str(), 0700) != 0 ||
            setenv(home.variable, folder.c_str(), 1) != 0) {
            std::perror("with-test-home: mkdir");
            return 2;
        }
    }

    // A time limit's TERM reaches the program; its status is still waited for.
    struct sigaction forward {};
    forward.sa_handler = ForwardTerm;
    sigemptyset(&forward.sa_mask);
    sigaction(SIGTERM, &forward, nullptr);
    sigaction(SIGINT, &forward, nullptr);
    // Held until the child is known, so that none is lost in between.
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &held, &before);
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("with-test-home: fork");
        return 2;
    }
    if (pid == 0) {
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "with-test-home: %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    child = pid;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    nftw(work.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    // As a shell reports it: the exit code, or 128 and the signal that ended the program.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
