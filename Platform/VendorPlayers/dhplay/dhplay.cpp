#include "Platform/VendorPlayers/dhplay/dhplay.h"

#include <atomic>
#include <vector>

#include "Platform/VendorPlayers/Core/PicturePacking.h"
#include "Platform/VendorPlayers/Core/StandInCalls.h"
#include "Platform/VendorPlayers/Core/StandInPort.h"

namespace {

// Handed to PlayedFrames as the fallback, because 0 could be a real frame count.
constexpr DWORD kNoFrameNumber = 0xFFFFFFFF;
constexpr DWORD kSdkVersion = 0x00010000;
constexpr int kRawRecord = 0;

class DhPort final : public vpcore::StandInPort {
public:
    static constexpr long kYes = TRUE;
    static constexpr bool kMadeOnFirstUse = true;
    static constexpr long kNo = FALSE;
    // The slots go by position, so the order matters: parameter, order, open, video output, buffer
    // full, not supported. The last repeats the parameter code, which is 4 in this library.
    static constexpr vpcore::ErrorCodes kErrors{
        kPlayErrParameter,  kPlayErrOrder,        kPlayErrOpen,     kPlayErrVideoOutput,
        kPlayErrBufferFull, kPlayErrNotSupported, kPlayErrParameter};

    explicit DhPort(long port) : StandInPort(port, kErrors) {}
    // Shutdown must run while this class is still whole: after this body packed_ and the callbacks
    // are destroyed, and virtual calls no longer reach the overrides.
    ~DhPort() override { Shutdown(); }

    void OnPicture(const vpcore::Picture& picture) override {
        // Loaded once into a local, so that clearing the callback from another thread cannot make
        // it null between the test and the call. Without a callback the packing is skipped.
        const PlayDecodeCB callback = decode.load();
        if (callback == nullptr) return;
        // Packs the planes without row padding, U before V to match kPlayFrameI420. A 4x2 picture
        // gives 8 bytes of Y, 2 of U and 2 of V, 12 in all. packed_ is reused for the next
        // picture, so a callback must copy what it wants to keep.
        const size_t size = vpcore::PackPlanes(picture, vpcore::ChromaOrder::kUV, packed_);
        KvPlayFrameInfo info{picture.width,  picture.height, Stamp(),
                             kPlayFrameI420, FrameRate(),    static_cast<uint32_t>(PlayedFrames())};
        callback(Number(), reinterpret_cast<char*>(packed_.data()), static_cast<int>(size), &info,
                 decodeUser.load(), 0);
    }

    // The same samples can go out twice, first to the decode callback and then to the audio
    // callback; each is optional. The const is cast away only because PlayDecodeCB takes a plain
    // char pointer.
    void OnSound(const vpcore::Sound& sound) override {
        char* pcm = reinterpret_cast<char*>(const_cast<uint8_t*>(sound.pcm));
        if (const PlayDecodeCB callback = decode.load()) {
            // Stereo at 48000 Hz arrives as width 2, height 48000, type 20. Frame rate and frame
            // number are 0 for sound.
            KvPlayFrameInfo info{sound.channels, sound.sampleRate, Stamp(), kPlayFrameSound, 0, 0};
            callback(Number(), pcm, sound.bytes, &info, decodeUser.load(), 0);
        }
        if (const PlayAudioCB callback = audio.load())
            callback(Number(), pcm, sound.bytes, Stamp(), kPlayFrameSound, audioUser.load());
    }

    void OnPresented() override {
        if (const PlayDrawCB callback = draw.load()) callback(Number(), nullptr, drawUser.load());
    }

    void OnFileEnd() override {
        // The callback runs to its end before the window message is posted, and neither replaces
        // the other.
        if (const PlayFileEndCB callback = fileEnd.load()) callback(Number(), fileEndUser.load());
        PostFileEndMessage();
    }

    // Atomic because the exported functions write them while the player's callbacks read them.
    std::atomic<PlayDecodeCB> decode{nullptr};
    std::atomic<void*> decodeUser{nullptr};
    std::atomic<PlayFileEndCB> fileEnd{nullptr};
    std::atomic<void*> fileEndUser{nullptr};
    std::atomic<PlayDrawCB> draw{nullptr};
    std::atomic<void*> drawUser{nullptr};
    std::atomic<PlayAudioCB> audio{nullptr};
    std::atomic<void*> audioUser{nullptr};

private:
    // The narrowing to int leaves room for about 24 days of milliseconds.
    int Stamp() const { return static_cast<int>(PlayedMs()); }

    std::vector<uint8_t> packed_;  // the player thread's alone
};

using Dh = vpcore::StandInLibrary<DhPort>;
using Calls = vpcore::StandInCalls<DhPort>;

// The one port whose sound PLAY_PlaySound turned on.
std::atomic<int> g_soundPort{-1};

}  // namespace

// The name string must equal the exported name: StandIn_ForceAnswer picks a function by it and the
// call log shows it. The same holds for the other functions below.
BOOL PLAY_OpenFile(int port, const char* path) {
    return Calls::OpenFile("PLAY_OpenFile", port, path);
}
BOOL PLAY_CloseFile(int port) { return Calls::CloseFile("PLAY_CloseFile", port); }
BOOL PLAY_Play(int port, HWND window) { return Calls::Play("PLAY_Play", port, window); }
BOOL PLAY_Stop(int port) { return Calls::Stop("PLAY_Stop", port); }
BOOL PLAY_Pause(int port, DWORD pause) { return Calls::Pause("PLAY_Pause", port, pause); }
BOOL PLAY_Fast(int port) { return Calls::Fast("PLAY_Fast", port); }
BOOL PLAY_Slow(int port) { return Calls::Slow("PLAY_Slow", port); }
BOOL PLAY_CatchPic(int port, const char* path) {
    return Calls::CaptureToFile("PLAY_CatchPic", port, path);
}
BOOL PLAY_SetFileEndMsg(int port, HWND window, UINT message) {
    return Calls::SetFileEndMsg("PLAY_SetFileEndMsg", port, window, message);
}
BOOL PLAY_SetStreamOpenMode(int port, DWORD mode) {
    return Calls::SetStreamOpenMode("PLAY_SetStreamOpenMode", port, mode);
}
BOOL PLAY_OpenStream(int port, const unsigned char* head, DWORD headLength, DWORD bufferSize) {
    return Calls::OpenStream("PLAY_OpenStream", port, head, headLength, bufferSize);
}

// One callback serves both pictures and sound, told apart by the type in its info. Null turns both
// deliveries off, but leaves the audio callback alone.
BOOL PLAY_SetDecCallBackEx(int port, PlayDecodeCB callback, void* user) {
    return Dh::Call(
        "PLAY_SetDecCallBackEx", port,
        [=](DhPort& p) {
            p.decode = callback;
            p.decodeUser = user;
            return true;
        },
        callback, user);
}

BOOL PLAY_CloseStream(int port) { return Calls::CloseStream("PLAY_CloseStream", port); }
BOOL PLAY_OneByOne(int port) { return Calls::NotSupported("PLAY_OneByOne", port); }
BOOL PLAY_OneByOneBack(int port) { return Calls::NotSupported("PLAY_OneByOneBack", port); }
DWORD PLAY_GetFileTime(int port) { return Calls::FileSeconds("PLAY_GetFileTime", port); }
DWORD PLAY_GetPlayedTime(int port) { return Calls::PlayedSeconds("PLAY_GetPlayedTime", port); }
DWORD PLAY_GetCurrentFrameRate(int port) {
    return Calls::FrameRate("PLAY_GetCurrentFrameRate", port);
}
BOOL PLAY_SetPlayPos(int port, float position) {
    return Calls::SetPlayPos("PLAY_SetPlayPos", port, position);
}
DWORD PLAY_GetFileTotalFrames(int port) { return Calls::Unknown("PLAY_GetFileTotalFrames", port); }
float PLAY_GetPlayPos(int port) { return Calls::GetPlayPos("PLAY_GetPlayPos", port); }
DWORD PLAY_GetSdkVersion(void) { return Calls::GlobalValue("PLAY_GetSdkVersion", kSdkVersion); }
DWORD PLAY_GetLastError(int port) { return Calls::LastError("PLAY_GetLastError", port); }
DWORD PLAY_GetCaps(void) { return Calls::GlobalValue("PLAY_GetCaps", 0); }
BOOL PLAY_InputData(int port, const unsigned char* data, DWORD length) {
    return Calls::Input("PLAY_InputData", port, data, length);
}
DWORD PLAY_GetCurrentFrameNum(int port) {
    return Calls::PlayedFrames("PLAY_GetCurrentFrameNum", port, kNoFrameNumber);
}
BOOL PLAY_GetPictureSize(int port, int* width, int* height) {
    return Calls::PictureSize("PLAY_GetPictureSize", port, width, height);
}
BOOL PLAY_SetPicQuality(int port, BOOL high) {
    return Calls::SetPicQuality("PLAY_SetPicQuality", port, high);
}
BOOL PLAY_GetPictureQuality(int port, BOOL* high) {
    return Calls::GetPictureQuality("PLAY_GetPictureQuality", port, high);
}
BOOL PLAY_SetColor(int port, DWORD region, int brightness, int contrast, int saturation, int hue) {
    return Calls::SetColor("PLAY_SetColor", port, region, brightness, contrast, saturation, hue);
}
BOOL PLAY_GetColor(int port, DWORD region, int* brightness, int* contrast, int* saturation,
                   int* hue) {
    return Calls::GetColor("PLAY_GetColor", port, region, brightness, contrast, saturation, hue);
}
BOOL PLAY_SetDecCBStream(int port, DWORD stream) {
    return Calls::SetDecCBStream("PLAY_SetDecCBStream", port, stream);
}
BOOL PLAY_RefreshPlay(int port) { return Calls::Refresh("PLAY_RefreshPlay", port); }

BOOL PLAY_StopSound(void) {
    return Dh::Global("PLAY_StopSound", [] {
        // The exchange reads and clears the port in one step, so two calls at once cannot both
        // take it. With no port recorded the lookup gets -1, and the answer is TRUE either way.
        if (auto p = Dh::Ports().Find(g_soundPort.exchange(-1))) p->StopSound();
        return TRUE;
    });
}

// Keeps exclusive sound on one port. If port 2 was recorded and port 5 is asked for, the exchange
// returns 2, port 2 is silenced and then 5 is turned on. Asking for 5 again finds previous equal
// to port, so nothing is silenced first.
BOOL PLAY_PlaySound(int port) {
    return Dh::Call("PLAY_PlaySound", port, [=](DhPort& p) {
        const int previous = g_soundPort.exchange(port);
        if (previous != port) {
            if (auto other = Dh::Ports().Find(previous)) other->StopSound();
        }
        return p.PlaySound();
    });
}

// Shared sound leaves g_soundPort untouched, so it silences no other port, and PLAY_StopSound does
// not reach a port turned on only this way.
BOOL PLAY_PlaySoundShare(int port) { return Calls::PlaySound("PLAY_PlaySoundShare", port); }
BOOL PLAY_StopSoundShare(int port) { return Calls::StopSound("PLAY_StopSoundShare", port); }
BOOL PLAY_SetVolume(int port, WORD volume) {
    return Calls::SetVolume("PLAY_SetVolume", port, volume);
}
WORD PLAY_GetVolume(int port) { return Calls::GetVolume("PLAY_GetVolume", port); }
BOOL PLAY_AdjustWaveAudio(int port, long coefficient) {
    return Calls::AdjustWaveAudio("PLAY_AdjustWaveAudio", port, coefficient);
}

// Independent of the decode callback: with both set, OnSound serves both.
BOOL PLAY_SetAudioCallBack(int port, PlayAudioCB callback, void* user) {
    return Dh::Call(
        "PLAY_SetAudioCallBack", port,
        [=](DhPort& p) {
            p.audio = callback;
            p.audioUser = user;
            return true;
        },
        callback, user);
}

BOOL PLAY_SetOverlayMode(int port, BOOL overlay, COLORREF colorKey) {
    return Calls::SetOverlayMode("PLAY_SetOverlayMode", port, overlay, colorKey);
}
int PLAY_GetOverlayMode(int port) { return Calls::GetOverlayMode("PLAY_GetOverlayMode", port); }
COLORREF PLAY_GetColorKey(int port) { return Calls::GetColorKey("PLAY_GetColorKey", port); }

// The spelling is part of the exported C name, so changing it would break callers that bind by
// name. OnPresented makes the call.
BOOL PLAY_RigisterDrawFun(int port, PlayDrawCB callback, void* user) {
    return Dh::Call(
        "PLAY_RigisterDrawFun", port,
        [=](DhPort& p) {
            p.draw = callback;
            p.drawUser = user;
            return true;
        },
        callback, user);
}

BOOL PLAY_SetDisplayRegion(int port, DWORD region, const RECT* source, HWND window, BOOL enable) {
    return Calls::SetDisplayRegion("PLAY_SetDisplayRegion", port, region, source, window, enable);
}

BOOL PLAY_StartDataRecord(int port, const char* path, int type) {
    return Dh::CallOpen(
        "PLAY_StartDataRecord", port,
        [=](DhPort& p) {
            // Tested before StartRecord, so another type, such as 1, fails as not supported
            // without starting a recording.
            if (type != kRawRecord) return p.NotSupported();
            return p.StartRecord(path);
        },
        path, type);
}

BOOL PLAY_StopDataRecord(int port) { return Calls::StopRecord("PLAY_StopDataRecord", port); }

BOOL PLAY_SetFileEndCallBack(int port, PlayFileEndCB callback, void* user) {
    return Dh::Call(
        "PLAY_SetFileEndCallBack", port,
        [=](DhPort& p) {
            p.fileEnd = callback;
            p.fileEndUser = user;
            return true;
        },
        callback, user);
}
