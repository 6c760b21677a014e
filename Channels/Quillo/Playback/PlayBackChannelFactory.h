#pragma once
// Makes the playback channel for the facade. Where playback is not built the factory makes
// none, and every playback operation of the facade answers -1.
#include <cstdint>
#include <list>
#include <memory>

#include "Common/Domain/RecordingRecords.h"

class CPlayStatusNotifyTask;
class CTessel;
class CVideoChannel;

// What the facade and the channel registry ask of a playback channel besides the slots of the
// video channel. The channel is a CVideoChannel that also implements this.
class IPlayBackChannel {
public:
    // records: the records that follow `first`, null for one record alone. 0 or a negative code.
    virtual long Open(long hwnd, HLV_DATA_TYPE::RECORD_INFO* first, int64_t position,
                      const std::list<HLV_DATA_TYPE::RECORD_INFO>* records) = 0;
    virtual long Stop() = 0;
    virtual long ControlPlayback(HLV_DATA_TYPE::MediaControl& ctl) = 0;
    // From the net media layer's end notice: reason 0 normal end, 1 exception end.
    virtual void NotifyRemoteVideoEnd(int reason) = 0;

protected:
    ~IPlayBackChannel() = default;
};

// Null when no playback channel can be made.
std::shared_ptr<CVideoChannel> CreatePlayBackChannel(
    std::shared_ptr<CPlayStatusNotifyTask> statusTask, CTessel* layer);
