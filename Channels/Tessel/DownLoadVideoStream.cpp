/*
 * Opens a record download on the remote session and supplies the request that ends it.
 */
#include "Channels/Tessel/DownLoadVideoStream.h"

#include "Channels/Tessel/RemoteNetSession.h"

// Closes here because a virtual call made from the base destructor would no longer reach this
// class's Bye.
CDownLoadVideoStream::~CDownLoadVideoStream() { Close(); }

long CDownLoadVideoStream::Open(const HLV_DATA_TYPE::RECORD_INFO& info, int64_t position,
                                bool flag) {
    std::shared_ptr<CRemoteNetSession> session = Session();
    if (!session) return -1;
    int ssrc = -1;
    const long result = session->RecordDownload(info, &ssrc, position, flag);
    ownSsrc_.store(ssrc);
    return Opened(result);
}

long CDownLoadVideoStream::Bye(CRemoteNetSession& session, long handle) {
    return session.RecordDownloadBye(handle);
}
