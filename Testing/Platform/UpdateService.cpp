/*
 * Serves one folder's files over minimal HTTP from a background thread, and fills that folder with
 * signed update packages. Start opens the sockets and launches Run, which waits on the listening
 * socket and a stop pipe and hands one connection at a time to Serve. Offer works on the caller's
 * thread and reaches the server only through files, so it needs the folder that Start makes but
 * not a running thread. Stop wakes the thread through the pipe, joins it and only then closes the
 * descriptors.
 */
#include "Testing/Platform/UpdateService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace kvtest {
namespace {

// Tested before each read, so a request may pass it by less than one buffer: 8191 bytes held plus
// 1024 read gives 9215.
constexpr std::size_t kMaxRequestBytes = 8192;
// Limits each wait for more bytes, not the request as a whole.
constexpr int kRequestWaitMs = 2000;

// A file of the folder: letters, digits, '.', '_' and '-', never a hidden or outside name.
bool IsServedName(const std::string& name) {
    // A slash is not among the accepted characters and a leading dot is refused, so the name stays
    // a single component of the folder.
    if (name.empty() || name[0] == '.' || name.size() > 200) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return true;
}

bool IsVersion(const std::string& version) {
    // "1.2.10" passes; "1..2", ".1" and "1." do not. Offer puts the text into a file name and a
    // shell script, so the narrow character set matters there.
    if (version.empty() || version.size() > 40 || version.front() == '.' || version.back() == '.')
        return false;
    for (char c : version) {
        if (!((c >= '0' && c <= '9') || c == '.')) return false;
    }
    return version.find("..") == std::string::npos;
}

bool ReadFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    // For an empty file this sets the failbit of text, but str() still gives an empty string and
    // the read counts as a success.
    text << in.rdbuf();
    *bytes = text.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes, mode_t mode) {
    // The mode applies only when the file is created; an existing file is truncated and keeps its
    // permissions.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Leaves the loop instead of returning, so that the descriptor is still closed; the short
        // count then makes the result false.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && done == bytes.size();
}

bool SendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Without MSG_NOSIGNAL, a client that has hung up would raise SIGPIPE, which by default
        // ends the process.
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The signature the client checks: Ed25519 over the whole file, multi-part (libsodium).
bool Sign(const std::string& bytes, const std::string& keyFile, std::string* signature,
          std::string* error) {
    std::string hex;
    unsigned char key[crypto_sign_SECRETKEYBYTES];
    std::size_t length = 0;
    // White space in the key file is skipped, so a final newline does no harm. With a null end
    // pointer any other stray character is an error, and the length test refuses a key that is too
    // short.
    if (sodium_init() < 0 || !ReadFile(keyFile, &hex) ||
        sodium_hex2bin(key, sizeof key, hex.data(), hex.size(), " \r\n\t", &length, nullptr) != 0 ||
        length != sizeof key) {
        *error = "no release key in " + keyFile;
        return false;
    }
    crypto_sign_state state;
    unsigned char bytesOut[crypto_sign_BYTES];
    // The multi-part calls compute the prehashed form, Ed25519ph, whose signatures do not verify
    // with the single-call crypto_sign functions.
    crypto_sign_init(&state);
    crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    const bool signed_ = crypto_sign_final_create(&state, bytesOut, nullptr, key) == 0;
    // Done before the result is examined, so that success and failure both clear the decoded key.
    sodium_memzero(key, sizeof key);
    if (!signed_) {
        *error = "the package could not be signed";
        return false;
    }
    signature->assign(reinterpret_cast<const char*>(bytesOut), sizeof bytesOut);
    return true;
}

}  // namespace

UpdateService::UpdateService(std::string host, std::string folder, std::string secretKeyFile)
    : host_(std::move(host)), folder_(std::move(folder)), secretKeyFile_(std::move(secretKeyFile)) {}

// Destroying a std::thread that is still joinable would terminate the process, so the thread is
// joined here at the latest.
UpdateService::~UpdateService() { Stop(); }

bool UpdateService::Start(std::string* error) {
    // Starting twice is harmless. Stop sets the descriptor back to -1, so the service can be
    // started again afterwards.
    if (listenFd_ >= 0) return true;
    ::mkdir(folder_.c_str(), 0700);
    // The port stays zero, which lets the kernel choose a free one; getsockname reads it back
    // below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (::inet_pton(AF_INET, host_.c_str(), &address.sin_addr) != 1) {
        *error = "not an IPv4 address: " + host_;
        return false;
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t size = sizeof address;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 8) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        *error = std::string("the update service cannot listen: ") + std::strerror(errno);
        // Copes with a half-opened service: no thread is joinable yet, and only descriptors that
        // were opened get closed. The errno text is taken first because closing may change it.
        Stop();
        return false;
    }
    port_ = ntohs(address.sin_port);
    // Started last, because Run uses the descriptors set up above.
    thread_ = std::thread([this] { Run(); });
    return true;
}

void UpdateService::Stop() {
    if (thread_.joinable()) {
        // One byte makes the pipe readable and ends the endless poll in Run. A connection being
        // served is finished first, so the join may wait for it.
        const char stop = 1;
        (void)!::write(stopPipe_[1], &stop, 1);
        thread_.join();
    }
    // Closed only after the join, so Run cannot poll a closed or reused number. The -1 lets a
    // second Stop, such as the destructor's, do nothing.
    for (int* fd : {&listenFd_, &stopPipe_[0], &stopPipe_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

std::string UpdateService::Offer(const std::string& version, std::string* error) {
    if (!IsVersion(version)) {
        *error = "not a version: " + version;
        return std::string();
    }
    const std::string name = "TavrinSetup-" + version + ".exe";
    const std::string package =
        "#!/bin/sh\n"
        "# The test platform's update package of version " + version + ": it installs nothing.\n"
        "echo \"Tavrin " + version + ": the test platform's update package ran; it installs nothing.\"\n";
    std::string signature;
    // Signing comes before any write, so a bad key leaves the folder as it was; Sign fills in the
    // reason itself.
    if (!Sign(package, secretKeyFile_, &signature, error)) return std::string();
    const std::string description =
        "[Update]\r\nVersion=" + version + "\r\nFILE=" + name + "\r\n";
    // The description last: a check that finds it finds the package too.
    if (!WriteFile(folder_ + "/" + name, package, 0600) ||
        !WriteFile(folder_ + "/" + name + ".sig", signature, 0600) ||
        !WriteFile(folder_ + "/" + kDescription, description, 0600)) {
        *error = "cannot write into " + folder_;
        return std::string();
    }
    return name;
}

void UpdateService::Run() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Looked at before the listening socket, so waiting clients do not delay a stop.
        if (fds[1].revents != 0) return;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        Serve(fd);
        ::close(fd);
    }
}

void UpdateService::Serve(int fd) const {
    std::string request;
    char buffer[1024];
    // The whole text gathered so far is searched, so a blank line split between two reads is still
    // found.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequestBytes) {
        pollfd in = {fd, POLLIN, 0};
        if (::poll(&in, 1, kRequestWaitMs) <= 0) return;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // Without a line end, find gives npos and the whole text is taken. Missing words stay empty
    // and lead to the 404 answer.
    std::istringstream line(request.substr(0, request.find("\r\n")));
    std::string method, target, protocol;
    line >> method >> target >> protocol;
    std::string body;
    // "/ClientUpdate.txt" is checked without its slash, and the slash then joins folder and name.
    // The size test comes first so that substr(1) has something to check. Another method, a query
    // string or an unreadable file gives 404.
    const bool found = method == "GET" && target.size() > 1 && target[0] == '/' &&
                       IsServedName(target.substr(1)) && ReadFile(folder_ + target, &body);
    const std::string head =
        found ? "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n"
              : "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    if (SendAll(fd, head) && found) SendAll(fd, body);
}

}  // namespace kvtest
