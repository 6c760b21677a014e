#pragma once
// A real-time stream of one camera.
#include "Channels/Tessel/VideoStream.h"

class CRealPlayVideoStream : public CVideoStream {
public:
    using CVideoStream::CVideoStream;
    ~CRealPlayVideoStream() override;

    long Open(const char* cameraId, bool flag);
    // The caller's own description; the stream's SSRC is read from its SSRC text.
    long Open(const char* cameraId, KvDOMAIN::MediaInfo& info);

protected:
    long Bye(CRemoteNetSession& session, long handle) override;
};
