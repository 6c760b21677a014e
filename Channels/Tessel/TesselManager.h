#pragma once
// What stands behind one CTessel: the session factory (server, main and alarm sessions), the
// connector factory (media transport) and the stream factory (streams and their statuses).
#include <atomic>
#include <memory>

#include "Channels/Tessel/AVConnectorFactory.h"
#include "Channels/Tessel/AceReference.h"
#include "Channels/Tessel/RemoteSessionFactory.h"
#include "Channels/Tessel/VideoStreamFactory.h"

class INetMediaNotifier;

class CTesselManager {
public:
    CTesselManager() = default;
    ~CTesselManager();
    CTesselManager(const CTesselManager&) = delete;
    CTesselManager& operator=(const CTesselManager&) = delete;

    // The server, then the connector; the offers carry the media port really bound.
    long Create(int transport, int mediaPort, const char* localIp, int sipPort);
    long SetNotifier(INetMediaNotifier* notifier);

    long Login(const char* serverIp, int serverPort, const char* user, const char* password,
               int userType);
    // The streams close with their byes first, then the un-REGISTER.
    long Logout();
    long LoginAlarmServer(const char* serverIp, int serverPort, const char* user,
                          const char* password, int userType);
    long LogoutAlarmServer();

    // Opens a stream of the kind with open(stream); the handle, or the failure (0 or less).
    template <typename Stream, typename Open>
    long OpenStream(Open open);
    // Closes the stream of that handle when it is of the kind; 0, or -5.
    template <typename Stream>
    long CloseStream(long handle);
    template <typename Stream>
    std::shared_ptr<Stream> FindStream(long handle) const;

    void SetStreamTimeOut(unsigned ms, bool enabled);
    unsigned StreamTimeOut() const { return timeOut_.load(); }
    bool StreamTimeOutEnabled() const { return timeOutEnabled_.load(); }
    void SetReceiveDataMode(bool frames) { receiveFrames_.store(frames); }

    CRemoteSessionFactory& Sessions() { return sessions_; }
    CVideoStreamFactory& Streams() { return streams_; }

private:
    CAceReference ace_;  // first made, last gone: the status task's thread runs within it
    CRemoteSessionFactory sessions_;
    CAVConnectorFactory connectors_;
    CVideoStreamFactory streams_;
    std::atomic<INetMediaNotifier*> notifier_{nullptr};
    std::atomic<unsigned> timeOut_{10000};
    std::atomic<bool> timeOutEnabled_{true};
    std::atomic<bool> receiveFrames_{true};
    std::atomic<bool> statusStarted_{false};
};

template <typename Stream, typename Open>
long CTesselManager::OpenStream(Open open) {
    std::shared_ptr<CAVConnector> connector = connectors_.Connector();
    if (!connector || !sessions_.MainSession() || !statusStarted_.load()) return -1;
    std::shared_ptr<Stream> stream;
    try {
        stream = std::make_shared<Stream>(sessions_, connector, streams_.StatusTask(),
                                          receiveFrames_.load());
    } catch (...) {
        return -1;
    }
    const unsigned timeOut = timeOut_.load();
    const bool enabled = timeOutEnabled_.load();
    return streams_.OpenStream(stream, [&] {
        stream->SetTimeOut(timeOut, enabled);
        return open(*stream);
    });
}

template <typename Stream>
std::shared_ptr<Stream> CTesselManager::FindStream(long handle) const {
    return std::dynamic_pointer_cast<Stream>(streams_.FindByHandle(handle));
}

template <typename Stream>
long CTesselManager::CloseStream(long handle) {
    std::shared_ptr<Stream> stream = FindStream<Stream>(handle);
    if (!stream) return -5;
    stream->Close();
    streams_.RemoveStream(stream);
    return 0;
}
