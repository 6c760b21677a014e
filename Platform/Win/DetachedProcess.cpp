/*
 * Starts programs in their own session and remembers their process ids. Each start first reaps the
 * earlier children that have ended, then spawns and records the new one, with one lock held over
 * the whole sequence. A child that ends after the last start stays unreaped until another start.
 */
#include "Platform/Win/DetachedProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <mutex>

extern char** environ;

namespace kvwin {
namespace {

std::mutex startedLock;
std::vector<pid_t> started;  // guarded by startedLock

void ReapEnded() {
    // waitpid gives 0 only for a child still running; an ended one, or an id that is no longer our
    // child, is dropped. Asking by id leaves the exit status of other children to their owners.
    started.erase(std::remove_if(started.begin(), started.end(),
                                 [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                  started.end());
}

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) { return SpawnDetachedIn(argv, ""); }

bool SpawnDetachedIn(const std::vector<std::string>& argv, const std::string& workingFolder) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // These point into argv's strings, which must stay unchanged until the spawn returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // What the client ignores or blocks (a broken pipe, say) is none of the program's business.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    std::lock_guard<std::mutex> hold(startedLock);
    ReapEnded();
    pid_t pid = 0;
    const int result = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number itself; on failure there is no child to record.
    if (result != 0) return false;
    started.push_back(pid);
    return true;
}

}  // namespace kvwin
