/*
 * Adds to the common video stream the two requests particular to a download: the one that opens it
 * and its bye.
 */
#pragma once
// The download of one record file.
#include "Channels/Tessel/VideoStream.h"
#include "Common/Domain/RecordingRecords.h"

class CDownLoadVideoStream : public CVideoStream {
public:
    using CVideoStream::CVideoStream;
    ~CDownLoadVideoStream() override;

    long Open(const HLV_DATA_TYPE::RECORD_INFO& info, int64_t position, bool flag);

protected:
    long Bye(CRemoteNetSession& session, long handle) override;
};
