#pragma once
// The base of the real-play, playback and download channels: the stream, the reconnect
// settings, the handle, the raw-data callback, the status task and the rate statistics.
#include <atomic>
#include <memory>

#include "Channels/Quillo/CQuillo.h"
#include "Channels/Quillo/MediaChannel.h"
#include "Channels/Quillo/RateStatistics.h"

class CPlayStatusNotifyTask;
class CTessel;

class CVideoChannel : public CMediaChannel {
public:
    CVideoChannel(std::shared_ptr<CPlayStatusNotifyTask> statusTask, CTessel* layer);
    ~CVideoChannel() override;
    CVideoChannel(const CVideoChannel&) = delete;
    CVideoChannel& operator=(const CVideoChannel&) = delete;

    int GetVideoKBPS(float* out) override;
    virtual void OnStreamStatus(int code, int value);
    virtual void OnStreamData(int extValue, char payloadType, const char* data, int len);
    virtual void OnForceClose(int code);
    virtual void SetReconnectInfo(bool enabled, unsigned interval);
    virtual long GetStreamHandle();
    virtual void SetHandle(long handle);
    virtual long GetHandle();
    virtual int CapturePic(const char* path);
    virtual int StartRecord(const char* path);
    virtual void StopRecord();
    virtual int AudioOpen();
    virtual int AudioClose();
    // Before the channel opens; the pair is read on the receive thread.
    virtual void SetDataCallback(RawDataCallback fn, void* user);
    virtual int GetVideoResolution(Kv_VIDEO_RESOLUSTION* out);
    virtual int GetPlayFPS(float* out);
    virtual int GetDecodeFPS(float* out);

protected:
    void PostStatus(long status, int kind);
    // The raw-data callback with the channel's handle, when both it and its user are set.
    void CallDataCallback(int extValue, char payloadType, const char* data, int len);

    CTessel* layer;                      // not owned
    std::atomic<long> streamHandle{-1};  // -1 while no stream is open
    std::atomic<int> playerType{-1};
    std::atomic<bool> reconnectEnabled{true};
    std::atomic<unsigned> reconnectInterval{10000};  // milliseconds
    std::atomic<long> handle{-1};
    RawDataCallback dataCallback = nullptr;  // set before the channel opens
    void* dataUser = nullptr;
    std::shared_ptr<CPlayStatusNotifyTask> statusTask;
    std::atomic<int> closeCode{0};
    CRateStatistics rateStatistics;
};
