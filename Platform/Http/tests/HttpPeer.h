#pragma once
// The test HTTP peer (http_peer.py) on a free loopback port, serving a temporary folder.
#include <fstream>
#include <memory>
#include <string>

#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"

namespace kvhttptest {

class HttpPeer {
public:
    explicit HttpPeer(const std::string& script) {
        peer_ = std::make_unique<kvtest::ChildProcess>(
            std::vector<std::string>{KV_PYTHON3, "-u", script, root_.Path()});
        // Until the peer says its port or ends: a loaded machine may take seconds to start it.
        const std::string line = peer_->ReadLine(-1);
        if (line.compare(0, 5, "PORT ") == 0) port_ = std::stoi(line.substr(5));
    }
    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // A file below the served root; folders on the way are made.
    std::string Put(const std::string& name, const std::string& body) {
        const std::string path = root_.File(name);
        for (size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1)) {
            kvtest::RunProgram({"mkdir", "-p", root_.File(name.substr(0, slash))});
        }
        std::ofstream(path, std::ios::binary) << body;
        return path;
    }
    // The next request line the peer served ("GET /path"), empty when none came in time.
    std::string NextRequest(int deadlineMs = 5000) { return peer_->ReadLine(deadlineMs); }

private:
    kvtest::TempFolder root_;
    std::unique_ptr<kvtest::ChildProcess> peer_;
    int port_ = 0;
};

}  // namespace kvhttptest
