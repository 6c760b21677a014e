/*
 * Requests a live camera stream with a generated or a given description and keeps its SSRC.
 */
#include "Channels/Tessel/RealPlayVideoStream.h"

#include "Channels/Tessel/RemoteNetSession.h"

CRealPlayVideoStream::~CRealPlayVideoStream() { Close(); }

long CRealPlayVideoStream::Open(const char* cameraId, bool flag) {
    std::shared_ptr<CRemoteNetSession> session = Session();
    if (!session) return -1;
    // Stays -1 if the session turns the request down early with -5, as it does for a null
    // cameraId.
    int ssrc = -1;
    const long result = session->RealtimeVod(&ssrc, cameraId, flag);
    ownSsrc_.store(ssrc);
    return Opened(result);
}

long CRealPlayVideoStream::Open(const char* cameraId, KvDOMAIN::MediaInfo& info) {
    std::shared_ptr<CRemoteNetSession> session = Session();
    if (!session) return -1;
    int ssrc = -1;
    const long result = session->RealtimeVodWithInfo(&ssrc, cameraId, info);
    ownSsrc_.store(ssrc);
    return Opened(result);
}

// Both forms of Open end with this same hang-up.
long CRealPlayVideoStream::Bye(CRemoteNetSession& session, long handle) {
    return session.RealtimeVodBye(handle);
}
