/*
 * Decides whether this process is the user's first client by using a Unix socket as the meeting
 * point. Acquire checks the folder, takes a file lock, and tries to reach a running client before
 * it listens itself. As a listener, it gets connections through a Qt notifier, so OnConnection and
 * the raise callback run from the event loop. Release undoes the listening and may be called more
 * than once.
 */
#include "Client/App/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Platform/Win/Paths.h"

namespace {

constexpr char kRaise[] = "raise\n";
constexpr int kRequestWaitMs = 200;

bool FillAddress(const std::string& path, sockaddr_un* address) {
    std::memset(address, 0, sizeof(*address));
    address->sun_family = AF_UNIX;
    // The path must leave room for its terminating zero: with a 108-byte sun_path, 107 characters
    // fit and 108 are refused.
    if (path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size());
    return true;
}

// The folder must be ours alone: made 0700, refused when someone else owns it or may write.
bool PrivateFolder(const std::string& folder) {
    kvwin::MakeDirectories(folder.substr(0, folder.find_last_of('/')));
    // The result is ignored because the folder may already exist; the check below decides in both
    // cases.
    mkdir(folder.c_str(), 0700);
    struct stat st {};
    // lstat does not follow a symbolic link, so a link standing in the folder's place fails the
    // directory test.
    return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

SingleInstance::SingleInstance(std::string socketPath) : path_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() { Release(); }

void SingleInstance::Release() {
    // The notifier goes first, because it watches the descriptor that is closed next.
    notifier_.reset();
    // A start that only raised another client has no listener, so it leaves that client's socket
    // file alone.
    if (listener_ >= 0) {
        close(listener_);
        listener_ = -1;
        unlink(path_.c_str());
    }
}

std::string SingleInstance::DefaultSocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Only an absolute runtime folder is used: /run/user/1000 gives
    // /run/user/1000/tavrin/instance. Otherwise user 1000 gets /tmp/tavrin-1000/tavrin/instance.
    std::string base = runtime != nullptr && runtime[0] == '/'
                           ? std::string(runtime)
                           : "/tmp/tavrin-" + std::to_string(geteuid());
    return base + "/tavrin/instance";
}

SingleInstance::Outcome SingleInstance::Acquire(std::function<void()> onRaise) {
    onRaise_ = std::move(onRaise);
    const std::string folder = path_.substr(0, path_.find_last_of('/'));
    if (!PrivateFolder(folder))
        return Outcome::kUnavailable;
    // Two starts at once take turns, so that neither removes the other's socket.
    const int lock = open((path_ + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0)
        return Outcome::kUnavailable;
    // The lock is held across both asking and listening; a second start waits here and then finds
    // the first one's socket answering.
    flock(lock, LOCK_EX);
    Outcome outcome = Outcome::kUnavailable;
    if (AskRunningToRaise())
        outcome = Outcome::kOtherRaised;
    else if (Listen())
        outcome = Outcome::kFirst;
    // Closing the descriptor also gives up the lock. The lock file itself stays for the next
    // start.
    close(lock);
    return outcome;
}

bool SingleInstance::AskRunningToRaise() const {
    sockaddr_un address;
    if (!FillAddress(path_, &address))
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Success means that the whole line was sent; no answer is awaited. MSG_NOSIGNAL turns a
    // vanished peer into an error instead of a SIGPIPE that would end this process.
    bool asked = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                 send(fd, kRaise, sizeof(kRaise) - 1, MSG_NOSIGNAL) ==
                     static_cast<ssize_t>(sizeof(kRaise) - 1);
    close(fd);
    return asked;
}

bool SingleInstance::Listen() {
    sockaddr_un address;
    if (!FillAddress(path_, &address))
        return false;
    // Nobody answered: what lies there is left from a client that died.
    unlink(path_.c_str());
    // Non-blocking, so that accept4 returns instead of stalling the event loop if the connection
    // has gone by then.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        chmod(path_.c_str(), 0600) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return false;
    }
    // The members are set only once bind, chmod and listen have all succeeded, so listener_ stays
    // -1 after a failure.
    listener_ = fd;
    notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnConnection(); });
    return true;
}

void SingleInstance::OnConnection() {
    const int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return;
    // A short, bounded read: the request is one line sent at once.
    char request[sizeof(kRaise)] = {};
    size_t got = 0;
    pollfd wait{peer, POLLIN, 0};
    // Each wait lasts at most 200 ms and each round adds at least one of the six bytes, so a slow
    // peer holds the event loop for little more than a second.
    while (got < sizeof(kRaise) - 1 && poll(&wait, 1, kRequestWaitMs) == 1) {
        const ssize_t n = recv(peer, request + got, sizeof(kRaise) - 1 - got, 0);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(peer);
    // A short or different request closes without effect.
    if (got == sizeof(kRaise) - 1 && std::memcmp(request, kRaise, got) == 0 && onRaise_)
        onRaise_();
}
