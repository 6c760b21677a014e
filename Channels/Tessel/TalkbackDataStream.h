#pragma once
// Voice talkback with one device: the client's voice out, the device's voice in.
#include "Channels/Tessel/VideoStream.h"

class CTalkbackDataStream : public CVideoStream {
public:
    using CVideoStream::CVideoStream;
    ~CTalkbackDataStream() override;

    long Open(const char* cameraId, bool flag);

protected:
    long Bye(CRemoteNetSession& session, long handle) override;
    bool PassesCode(int result) const override;
    bool UsesAudio() const override { return true; }
    bool WatchesData() const override { return false; }
};
