/*
 * Opens a playback over the session, keeps its SSRC and leaves the result to Opened.
 */
#include "Channels/Tessel/PlayBackVideoStream.h"

#include "Channels/Tessel/RemoteNetSession.h"

// In the base destructor a virtual call would no longer reach this class's Bye, so Close is called
// here.
CPlayBackVideoStream::~CPlayBackVideoStream() { Close(); }

long CPlayBackVideoStream::Open(const HLV_DATA_TYPE::RECORD_INFO& info, int64_t position,
                                bool flag) {
    std::shared_ptr<CRemoteNetSession> session = Session();
    if (!session) return -1;
    int ssrc = -1;
    const long result = session->RecordPlayback(info, &ssrc, position, flag);
    ownSsrc_.store(ssrc);
    return Opened(result);
}

long CPlayBackVideoStream::Bye(CRemoteNetSession& session, long handle) {
    return session.RecordPlaybackBye(handle);
}
