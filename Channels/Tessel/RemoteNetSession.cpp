/*
 * Turns requests for live video, playback, download and talkback into calls on one NetSession. A
 * start call usually draws a new SSRC, has MakeRequest describe the local receiving side, sends
 * that description and gives the SSRC back through an out parameter; the matching Bye takes the
 * handle. The session pointer is shared state: Detach clears it under the exclusive lock, and
 * calls that use it hold the shared lock for their whole length.
 */
#include "Channels/Tessel/RemoteNetSession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Channels/Tessel/StreamSsrc.h"
#include "Signalling/Session/NetSession.h"

namespace {

constexpr int kOfferedPayloads[] = {96, 97, 98, 100, 99, 101};
// Has to match the length of the list above, since FillBlock reads this many entries.
constexpr int kOfferedCount = 6;

// The payloads array must have room for kOfferedCount ints; the offered order is kept.
void FillBlock(int transport, int port, int* transportField, int* portField, int* countField,
               int* payloads) {
    *transportField = transport;
    *portField = port;
    *countField = kOfferedCount;
    for (int i = 0; i < kOfferedCount; ++i) payloads[i] = kOfferedPayloads[i];
}

}  // namespace

CRemoteNetSession::CRemoteNetSession(SOKEL_LIB::NetSession* session, const char* localIp,
                                     int mediaPort, int transport)
    : session_(session), mediaPort_(mediaPort), transport_(transport) {
    // A null address becomes an empty text, and one too long is cut to fit the buffer.
    std::snprintf(localIp_, sizeof localIp_, "%s", localIp == nullptr ? "" : localIp);
}

CRemoteNetSession::~CRemoteNetSession() = default;

void CRemoteNetSession::Detach() {
    // Waits until the calls holding the shared lock are done; later ones find null. It must
    // therefore not be called from within such a call on the same thread.
    std::unique_lock<std::shared_mutex> guard(lock_);
    session_ = nullptr;
}

long CRemoteNetSession::Login(const char* serverIp, int serverPort, const char* user,
                              const char* password, int userType) {
    const long result = Call([&](SOKEL_LIB::NetSession& s) {
        return s.Login(serverIp, serverPort, kMainClientId, user, password, userType);
    });
    // Only failures keep their value: 7 becomes 0, while -3 stays -3.
    return result < 0 ? result : 0;
}

long CRemoteNetSession::Logout() {
    std::shared_lock<std::shared_mutex> guard(lock_);
    if (session_ == nullptr) return -1;
    session_->Logout();
    return 0;
}

long CRemoteNetSession::GetSessionID() {
    return Call([](SOKEL_LIB::NetSession& s) { return s.GetSessionID(); });
}

long CRemoteNetSession::StartReconnect(bool enable, int seconds) {
    std::shared_lock<std::shared_mutex> guard(lock_);
    if (session_ == nullptr) return -5;
    return session_->StartReconnect(enable, seconds);
}

// Fills either the audio or the video block, never both; the other keeps the defaults of
// MediaInfo.
KvDOMAIN::MediaInfo CRemoteNetSession::MakeRequest(bool talkback, bool flag, uint32_t ssrc) const {
    KvDOMAIN::MediaInfo request;
    std::snprintf(request.ConnectionAddress, sizeof request.ConnectionAddress, "%.47s", localIp_);
    if (talkback) {
        request.AudioPresent = true;
        FillBlock(transport_, mediaPort_, &request.AudioTransport, &request.AudioPort,
                  &request.AudioPayloadCount, request.AudioPayloads);
    } else {
        request.VideoPresent = true;
        FillBlock(transport_, mediaPort_, &request.VideoTransport, &request.VideoPort,
                  &request.VideoPayloadCount, request.VideoPayloads);
    }
    request.IsManualPlay = flag;
    char text[21] = {};
    // An SSRC of 1234 becomes "01234". The largest 32-bit value gives 11 characters, well within
    // the buffer.
    std::snprintf(text, sizeof text, "0%u", ssrc);
    // The buffer was zeroed, so zeros follow the digits. The last byte of the field is left as
    // MediaInfo set it.
    std::memcpy(request.Ssrc, text, sizeof request.Ssrc - 1);
    return request;
}

long CRemoteNetSession::RealtimeVodWithInfo(int* ssrcOut, const char* cameraId,
                                            KvDOMAIN::MediaInfo& info) {
    // No lock of its own in the original order; the shared lock still keeps Detach out.
    std::shared_lock<std::shared_mutex> guard(lock_);
    if (session_ == nullptr || cameraId == nullptr) return -5;
    // Reads the number as decimal despite the leading zero, so "01234" gives 1234; text without
    // leading digits gives 0. It is set before the request goes out.
    if (ssrcOut != nullptr) *ssrcOut = std::atoi(info.Ssrc);
    return session_->RealtimeVod(cameraId, &info);
}

long CRemoteNetSession::RealtimeVod(int* ssrcOut, const char* cameraId, bool flag) {
    std::shared_lock<std::shared_mutex> guard(lock_);
    if (session_ == nullptr || cameraId == nullptr) return -5;
    // Drawn after the checks, so a refused call uses up no SSRC and leaves ssrcOut untouched.
    const uint32_t ssrc = NextStreamSsrc();
    KvDOMAIN::MediaInfo request = MakeRequest(false, flag, ssrc);
    const long result = session_->RealtimeVod(cameraId, &request);
    if (ssrcOut != nullptr) *ssrcOut = static_cast<int>(ssrc);
    return result;
}

long CRemoteNetSession::RealtimeVodBye(long handle) {
    return Call([&](SOKEL_LIB::NetSession& s) { return s.RealtimeVodBye(handle); });
}

long CRemoteNetSession::RecordPlayback(const HLV_DATA_TYPE::RECORD_INFO& info, int* ssrcOut,
                                       int64_t position, bool flag) {
    // Drawn before the session is looked at, so ssrcOut is filled even if the call fails.
    const uint32_t ssrc = NextStreamSsrc();
    KvDOMAIN::MediaInfo request = MakeRequest(false, flag, ssrc);
    const long result = Call([&](SOKEL_LIB::NetSession& s) {
        return s.RecordPlayback(info.Target, info.DeviceID, info.StartTime, info.EndTime, position,
                                &request);
    });
    if (ssrcOut != nullptr) *ssrcOut = static_cast<int>(ssrc);
    return result;
}

long CRemoteNetSession::RecordPlaybackBye(long handle) {
    return Call([&](SOKEL_LIB::NetSession& s) { return s.RecordPlaybackBye(handle); });
}

long CRemoteNetSession::RecordDownload(const HLV_DATA_TYPE::RECORD_INFO& info, int* ssrcOut,
                                       int64_t position, bool flag) {
    const uint32_t ssrc = NextStreamSsrc();
    KvDOMAIN::MediaInfo request = MakeRequest(false, flag, ssrc);
    const long result = Call([&](SOKEL_LIB::NetSession& s) {
        return s.RecordDownload(info.Target, info.DeviceID, info.StartTime, info.EndTime, position,
                                &request);
    });
    if (ssrcOut != nullptr) *ssrcOut = static_cast<int>(ssrc);
    return result;
}

long CRemoteNetSession::RecordDownloadBye(long handle) {
    return Call([&](SOKEL_LIB::NetSession& s) { return s.RecordDownloadBye(handle); });
}

long CRemoteNetSession::VoiceTalkback(const char* cameraId, int* ssrcOut, bool flag) {
    std::shared_lock<std::shared_mutex> guard(lock_);
    if (session_ == nullptr || cameraId == nullptr) return -5;
    const uint32_t ssrc = NextStreamSsrc();
    // True selects the audio block, so the request offers no video.
    KvDOMAIN::MediaInfo request = MakeRequest(true, flag, ssrc);
    const long result = session_->VoiceTalkback(cameraId, &request);
    if (ssrcOut != nullptr) *ssrcOut = static_cast<int>(ssrc);
    return result;
}

long CRemoteNetSession::VoiceTalkbackBye(long handle) {
    return Call([&](SOKEL_LIB::NetSession& s) { return s.VoiceTalkbackBye(handle); });
}
