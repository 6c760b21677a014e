/*
 * Sends talkback requests through the session wrapper and hands their result to Opened.
 */
#include "Channels/Tessel/TalkbackDataStream.h"

#include "Channels/Tessel/RemoteNetSession.h"

namespace {
constexpr int kTalkbackRefused = -1201;
}

// Closing here matters: from the base destructor, virtual calls would no longer reach this class's
// overrides.
CTalkbackDataStream::~CTalkbackDataStream() { Close(); }

long CTalkbackDataStream::Open(const char* cameraId, bool flag) {
    std::shared_ptr<CRemoteNetSession> session = Session();
    if (!session) return -1;
    int ssrc = -1;
    const long result = session->VoiceTalkback(cameraId, &ssrc, flag);
    ownSsrc_.store(ssrc);
    return Opened(result);
}

bool CTalkbackDataStream::PassesCode(int result) const { return result == kTalkbackRefused; }

long CTalkbackDataStream::Bye(CRemoteNetSession& session, long handle) {
    return session.VoiceTalkbackBye(handle);
}
