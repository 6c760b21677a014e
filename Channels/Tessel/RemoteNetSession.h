#pragma once
// The main session to the platform around one signalling session of the server (not owned).
// Requests take the lock shared; Detach takes it exclusively before the server frees the
// signalling session, so no request reaches freed memory.
#include <cstdint>
#include <mutex>
#include <shared_mutex>

#include "Common/Domain/MediaInfo.h"
#include "Common/Domain/RecordingRecords.h"

namespace SOKEL_LIB {
class NetSession;
}

constexpr const char* kMainClientId = "11111111100000120123";

class CRemoteNetSession {
public:
    CRemoteNetSession(SOKEL_LIB::NetSession* session, const char* localIp, int mediaPort,
                      int transport);
    virtual ~CRemoteNetSession();
    CRemoteNetSession(const CRemoteNetSession&) = delete;
    CRemoteNetSession& operator=(const CRemoteNetSession&) = delete;

    virtual long Login(const char* serverIp, int serverPort, const char* user, const char* password,
                       int userType);
    virtual long Logout();
    virtual long GetSessionID();
    virtual long RealtimeVodWithInfo(int* ssrcOut, const char* cameraId, KvDOMAIN::MediaInfo& info);
    virtual long RealtimeVod(int* ssrcOut, const char* cameraId, bool flag);
    virtual long RealtimeVodBye(long handle);
    long RecordPlayback(const HLV_DATA_TYPE::RECORD_INFO& info, int* ssrcOut, int64_t position,
                        bool flag);
    long RecordPlaybackBye(long handle);
    long RecordDownload(const HLV_DATA_TYPE::RECORD_INFO& info, int* ssrcOut, int64_t position,
                        bool flag);
    long RecordDownloadBye(long handle);
    long VoiceTalkback(const char* cameraId, int* ssrcOut, bool flag);
    long VoiceTalkbackBye(long handle);
    long StartReconnect(bool enable, int seconds);

    // Any other request: f(NetSession&) under the shared lock; -1 without a signalling session.
    template <typename F>
    long Call(F f) {
        std::shared_lock<std::shared_mutex> guard(lock_);
        if (session_ == nullptr) return -1;
        return f(*session_);
    }
    // Forgets the signalling session; waits for the requests under way.
    void Detach();

private:
    KvDOMAIN::MediaInfo MakeRequest(bool talkback, bool flag, uint32_t ssrc) const;

    std::shared_mutex lock_;
    SOKEL_LIB::NetSession* session_;  // guarded by lock_
    char localIp_[49] = {};
    const int mediaPort_;
    const int transport_;
};
