#pragma once
// What stands behind CQuillo: the bridge, the channel registry, the reconnect settings of
// channels opened from now on, the handles handed out, and every channel operation.
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Channels/Quillo/CQuillo.h"
#include "Channels/Quillo/MediaChannelFactory.h"
#include "Channels/Quillo/TesselNotifier.h"

class CKvNetIFManager {
public:
    explicit CKvNetIFManager(CTessel* layer);
    virtual ~CKvNetIFManager();
    CKvNetIFManager(const CKvNetIFManager&) = delete;
    CKvNetIFManager& operator=(const CKvNetIFManager&) = delete;

    // Process-wide: the first handle is 1, and no handle is drawn twice.
    static long NewHandle();

    long SetIFNotifier(IKvNetIFNotifier* n);
    long SetReconnectInfo(bool enable, unsigned int interval);
    // Removes and ends every real-play, playback and download channel opened so far.
    void DropVideoChannels();
    // For good, before the net media layer goes: every channel ended, both tasks joined.
    void Shutdown();

    long StartRealPlay(const char* cameraId, long hwnd, RawDataCallback fn, void* user);
    long StopRealPlay(long channel);
    long SetYUVCallback(long channel, DecodedFrameCallback fn, void* user);
    long SetAVFrameCallback(long channel, AVFrameCallback fn, void* user);
    long CapturePic(long channel, const char* path, int format);
    long StartRecord(long channel, const char* path, int format);
    long StopRecord(long channel);
    long AudioOpen(long channel);
    long AudioClose(long channel);
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position, long hwnd,
                       const std::list<HLV_DATA_TYPE::RECORD_INFO>* records, RawDataCallback fn,
                       void* user);
    long StopPlayback(long channel);
    long ControlPlayback(long channel, HLV_DATA_TYPE::MediaControl& ctl);
    long StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position,
                             RawDataCallback fn, void* user);
    long StopRecordDownload(long channel);
    long RecordDownloadCtrl(long channel, HLV_DATA_TYPE::MediaControl& ctl);
    long StartPlayLocalFile(const char* path, long hwnd);
    long StopPlayLocalFile(long channel);
    long GetFileTotalTime(long channel, unsigned long& seconds);
    long GetPlayedTime(long channel, unsigned long& seconds);
    long SetFilePlayPos(long channel, float pos);
    long PauseFilePlay(long channel, long pause);
    long SlowDownFilePlay(long channel);
    long AccelarateFilePlay(long channel);
    long LockVideoChannel(long channel, bool lock, std::string& text);
    long StartTalkBack(const char* cameraId, TalkbackAudioCallback fn, void* user);
    long StopTalkBack(long channel);
    long SendTalkBackData(long channel, unsigned char* pcm, int len);
    long GetVideoResolution(long channel, Kv_VIDEO_RESOLUSTION& resolution);
    long GetPlayFPS(long channel, float& fps);
    long GetDecodeFPS(long channel, float& fps);
    long GetVideoKBPS(long channel, float& kbps);

    CMediaChannelFactory& Registry() { return factory; }

private:
    // Registers the channel under a new handle, opens it, and on failure takes it out again.
    // The handle, or -1.
    template <typename Channel, typename Open>
    long OpenVideoChannel(std::shared_ptr<Channel> channel, RawDataCallback fn, void* user,
                          Open open);
    // A path the channel can take whole: at most 259 characters with its extension, and no
    // name part that is ".." or holds a control character. Empty when refused.
    static std::string ChannelPath(const char* path, const char* extension);
    template <typename Fn>
    long WithLocalPlayer(long channel, Fn fn);

    CTessel* layer;  // not owned
    CTesselNotifier bridge;
    CMediaChannelFactory factory;
    std::atomic<bool> reconnectEnabled{true};
    std::atomic<unsigned> reconnectInterval{10000};  // milliseconds
    std::mutex handlesLock;
    std::vector<long> handles;  // guarded by handlesLock
    std::atomic<bool> talkbackActive{false};
};
