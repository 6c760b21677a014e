#pragma once
// The platform's update service, which the client's version check asks: plain HTTP/1.0 on
// loopback serving the files of one folder. On demand it offers a newer version: the
// description "ClientUpdate.txt" ([Update] Version and FILE), a small package that installs
// nothing, and the package's detached signature "<package>.sig" under the release key it was
// given (libsodium's Ed25519 over the whole file, as the client checks it). Owns its thread.
#include <atomic>
#include <string>
#include <thread>

namespace kvtest {

class UpdateService {
public:
    // secretKeyFile: 128 hex digits, libsodium's 64-byte Ed25519 secret key; the folder is made
    // when missing and holds what is offered.
    UpdateService(std::string host, std::string folder, std::string secretKeyFile);
    ~UpdateService();
    UpdateService(const UpdateService&) = delete;
    UpdateService& operator=(const UpdateService&) = delete;

    // Listens on a free port; false with a reason.
    bool Start(std::string* error);
    int Port() const { return port_; }
    // Offers `version` (digits and dots): writes the package, its signature and then the
    // description; the package's name, or empty with a reason.
    std::string Offer(const std::string& version, std::string* error);
    void Stop();

    static constexpr const char* kDescription = "ClientUpdate.txt";

private:
    void Run();
    void Serve(int fd) const;

    const std::string host_;
    const std::string folder_;
    const std::string secretKeyFile_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
};

}  // namespace kvtest
