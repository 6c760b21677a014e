/*
 * Adds to CVideoStream an Open that requests a recording and the Bye that hangs up the same kind
 * of request.
 */
#pragma once
// The playback of one record file.
#include "Channels/Tessel/VideoStream.h"
#include "Common/Domain/RecordingRecords.h"

class CPlayBackVideoStream : public CVideoStream {
public:
    using CVideoStream::CVideoStream;
    ~CPlayBackVideoStream() override;

    long Open(const HLV_DATA_TYPE::RECORD_INFO& info, int64_t position, bool flag);

protected:
    long Bye(CRemoteNetSession& session, long handle) override;
};
