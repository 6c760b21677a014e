#pragma once
// The platform's media server on one port for TCP and UDP: a receiver names the stream it wants
// with its hello "{SSRC:NOVU}///<ssrc>///" (on a new TCP connection, or as a UDP datagram) and
// the stream of that SSRC starts sending to it. Owns its listening thread and its streams.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Testing/Platform/MediaStream.h"

namespace kvtest {

class MediaServer {
public:
    // The SSRC a hello names; 0 when the bytes hold no hello (the reading of the wire format).
    // `helloEnd`, when given, gets where the bytes behind the hello start.
    static int ParseHello(const char* data, std::size_t size, std::size_t* helloEnd = nullptr);

    MediaServer();
    ~MediaServer();
    MediaServer(const MediaServer&) = delete;
    MediaServer& operator=(const MediaServer&) = delete;

    // `media` may be null: streams then accept their receiver and send nothing.
    bool Start(const std::string& host, int port, std::shared_ptr<const PsFile> media,
               MediaStream::EndedHandler onEnded, std::string* error);
    void Stop();
    int Port() const { return port_; }

    int AddStream(const StreamSetup& setup);
    void RemoveStream(int id);
    bool Control(int id, const MansRtspRequest& request);
    bool ResetConnection(int id);
    std::vector<StreamInfo> Streams() const;
    // Waits until `match` holds for the streams (checked again whenever a stream changes).
    bool WaitForStreams(const std::function<bool(const std::vector<StreamInfo>&)>& match,
                        std::chrono::milliseconds timeout) const;

private:
    // A TCP connection whose hello has not come in full yet.
    struct Pending {
        int fd;
        std::string bytes;
        std::chrono::steady_clock::time_point since;
    };

    void Run();
    void Accept();
    void ReadDatagram();
    bool ReadPending(Pending& pending);  // false when the connection is done with
    std::shared_ptr<MediaStream> FindBySsrc(uint32_t ssrc, bool tcp) const;
    void Notify() const;

    std::shared_ptr<const PsFile> media_;
    MediaStream::EndedHandler onEnded_;
    int listenFd_ = -1;
    int udpFd_ = -1;
    int wakeFd_ = -1;
    std::atomic<int> port_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<Pending> pending_;  // the listening thread's own

    // Lock order: progressMutex_ before mutex_ before a stream's own lock.
    mutable std::mutex progressMutex_;
    mutable std::condition_variable progressed_;

    mutable std::mutex mutex_;
    int nextId_ = 1;                                       // guarded by mutex_
    std::map<int, std::shared_ptr<MediaStream>> streams_;  // guarded by mutex_
};

}  // namespace kvtest
