/*
 * Sets up what an update check needs on disk and on the network. UpdateFolder writes a stamped
 * program file when it is built, but no settings and no description: a test adds these with
 * PointAtPeer or PointAt and ServeDescription before it runs a check. SilentServer stands in for
 * the peer when a test needs a connection that is never answered.
 */
#pragma once
// A program folder for the update tests: a client program file with a chosen version stamp,
// "ClientUpdate.ini" naming the test HTTP peer, and the peer itself.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "Client/Update/ProfileIni.h"
#include "Client/Update/UpdateCheck.h"
#include "Client/Update/VersionStamp.h"
#include "Platform/Http/tests/HttpPeer.h"
#include "Testing/Support/TempFolder.h"

namespace kvupdatetest {

// A server that takes connections (the kernel completes them into the backlog) and never
// reads or answers a byte.
class SilentServer {
public:
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back after
    // listen. If a step fails, port_ stays 0, so callers test Port() before using it.
    SilentServer() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

class UpdateFolder {
public:
    explicit UpdateFolder(const std::string& localVersion = "8.0.6.5131") : peer_(KV_HTTP_PEER) {
        SetLocalVersion(localVersion);
    }
    void SetLocalVersion(const std::string& version) {
        // The literal is split after \x7f because a hex escape takes in every hex digit that
        // follows, and the E of ELF is one. The stamp sits between filler bytes, so it has to be
        // searched for rather than read at a fixed place.
        std::ofstream(folder_.File(kvupdate::kClientProgramName), std::ios::binary)
            << "\x7f" "ELF...." << kvupdate::MakeVersionStamp(version, "8,0,6,5131") << "....";
    }
    void PointAtPeer() {
        kvupdate::WriteProfileString(Settings(), "Update", "IP", "127.0.0.1");
        kvupdate::WriteProfileString(Settings(), "Update", "Port", std::to_string(peer_.Port()));
    }
    void PointAt(int port) {
        kvupdate::WriteProfileString(Settings(), "Update", "IP", "127.0.0.1");
        kvupdate::WriteProfileString(Settings(), "Update", "Port", std::to_string(port));
    }
    void ServeDescription(const std::string& version, const std::string& file) {
        std::string text = "[Update]\r\nVersion=" + version + "\r\nForceUpdate=0\r\n";
        // An empty file name drops the line, whereas an empty version still leaves "Version=" with
        // no value.
        if (!file.empty()) text += "FILE=" + file + "\r\n";
        peer_.Put("ClientUpdate.txt", text);
    }
    std::string Settings() const { return folder_.File(kvupdate::kSettingsFile); }
    std::string Answer() const { return folder_.File(kvupdate::kAnswerFile); }
    const std::string& Path() const { return folder_.Path(); }
    std::string File(const std::string& name) const { return folder_.File(name); }
    kvhttptest::HttpPeer& Peer() { return peer_; }

private:
    kvtest::TempFolder folder_;
    kvhttptest::HttpPeer peer_;
};

}  // namespace kvupdatetest
