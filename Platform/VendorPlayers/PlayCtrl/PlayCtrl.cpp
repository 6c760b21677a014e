/*
 * Offers the PlayM4 functions over HikPort objects, found by port number. Most functions only name
 * themselves and pass their arguments to Calls; the lambdas here cover callbacks, the BMP copy and
 * the exclusive sound. Events come back through the On methods of the port, which read the stored
 * callbacks and call those that are set. Apart from the ports, the one shared state is
 * g_soundPort, through which PlayM4_PlaySound and PlayM4_StopSound keep their sound to a single
 * port.
 */
#include "Platform/VendorPlayers/PlayCtrl/PlayCtrl.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "Platform/VendorPlayers/Core/PicturePacking.h"
#include "Platform/VendorPlayers/Core/StandInCalls.h"
#include "Platform/VendorPlayers/Core/StandInPort.h"

namespace {

// Failure value of PlayM4_GetCurrentFrameNum, the largest DWORD, so that it differs from a true
// count of 0.
constexpr DWORD kNoFrameNumber = 0xFFFFFFFF;
constexpr DWORD kSdkVersion = 0x00010000;

// Adds to the common port the four kinds of callback of this library. A setter stores the pointer
// from the caller's thread and an event loads it later, hence the atomics; null means that nobody
// listens.
class HikPort final : public vpcore::StandInPort {
public:
    // Success is TRUE here, the reverse of LcPort, where it is 0. Lambdas that go through
    // Hik::Call return a plain bool and need not care.
    static constexpr long kYes = TRUE;
    static constexpr bool kMadeOnFirstUse = true;
    static constexpr long kNo = FALSE;
    // Positional, in the same order as in LcPort, but with a code of its own for a buffer that is
    // too small.
    static constexpr vpcore::ErrorCodes kErrors{
        kPlayM4ErrParameter,  kPlayM4ErrOrder,        kPlayM4ErrOpen,       kPlayM4ErrVideoOutput,
        kPlayM4ErrBufferFull, kPlayM4ErrNotSupported, kPlayM4ErrBufferSmall};

    explicit HikPort(long port) : StandInPort(port, kErrors) {}
    // Called while packed_ and the callbacks still exist, since an event arriving during the
    // shutdown would use them.
    ~HikPort() override { Shutdown(); }

    void OnPicture(const vpcore::Picture& picture) override {
        const PlayM4DecodeCB callback = decode.load();
        // Leaves before the packing, so a port without a decode callback does not pay for copying
        // each picture.
        if (callback == nullptr) return;
        // YV12 stores the V plane before the U plane, hence kVU; the other order would swap the
        // colours. The callback takes one pointer, so the three planes have to lie in one block.
        // Without padding, 352 by 288 needs 101376 + 2 * 25344 = 152064 bytes.
        const size_t size = vpcore::PackPlanes(picture, vpcore::ChromaOrder::kVU, packed_);
        KvPlayM4FrameInfo info{picture.width, picture.height,
                               Stamp(),       kPlayM4FrameYv12,
                               FrameRate(),   static_cast<uint32_t>(PlayedFrames())};
        // The data lies in packed_, which the next picture overwrites, and info is a local
        // variable, so the callback must copy what it wants to keep.
        callback(Number(), reinterpret_cast<char*>(packed_.data()), static_cast<int>(size), &info,
                 decodeUser.load(), 0);
    }

    void OnSound(const vpcore::Sound& sound) override {
        // The callback types want a plain char pointer, so the const is cast away without a copy.
        // Both callbacks get the same buffer: samples changed by the decode callback reach the
        // audio callback changed.
        char* pcm = reinterpret_cast<char*>(const_cast<uint8_t*>(sound.pcm));
        if (const PlayM4DecodeCB callback = decode.load()) {
            // For sound the fields that hold width and height in OnPicture carry the channel count
            // and the sample rate, such as 2 and 44100. The frame type tells the receiver which
            // reading applies.
            KvPlayM4FrameInfo info{
                sound.channels, sound.sampleRate, Stamp(), kPlayM4FrameSound, 0, 0};
            callback(Number(), pcm, sound.bytes, &info, decodeUser.load(), 0);
        }
        // Independent of the decode callback: with both set, the same block is delivered twice,
        // here as the second.
        if (const PlayM4AudioCB callback = audio.load())
            callback(Number(), pcm, sound.bytes, Stamp(), kPlayM4FrameSound, audioUser.load());
    }

    // The middle argument is null, so a draw callback gets only the port number and its user
    // pointer to work with.
    void OnPresented() override {
        if (const PlayM4DrawCB callback = draw.load()) callback(Number(), nullptr, drawUser.load());
    }

    void OnFileEnd() override {
        // The callback runs to its end before the message is posted, so a window handling the
        // message can count on the callback's work being done. Either can be used without the
        // other.
        if (const PlayM4FileEndCB callback = fileEnd.load()) callback(Number(), fileEndUser.load());
        PostFileEndMessage();
    }

    std::atomic<PlayM4DecodeCB> decode{nullptr};
    std::atomic<void*> decodeUser{nullptr};
    std::atomic<PlayM4FileEndCB> fileEnd{nullptr};
    std::atomic<void*> fileEndUser{nullptr};
    std::atomic<PlayM4DrawCB> draw{nullptr};
    std::atomic<void*> drawUser{nullptr};
    std::atomic<PlayM4AudioCB> audio{nullptr};
    std::atomic<void*> audioUser{nullptr};

private:
    // Cut to 32 bits because the callbacks take the stamp as an int.
    int Stamp() const { return static_cast<int>(PlayedMs()); }

    // Kept between pictures so that its memory can be used again. It has no lock, so no exported
    // function may touch it.
    std::vector<uint8_t> packed_;  // the player thread's alone
};

using Hik = vpcore::StandInLibrary<HikPort>;
using Calls = vpcore::StandInCalls<HikPort>;

// The one port whose sound PlayM4_PlaySound turned on.
std::atomic<int> g_soundPort{-1};

}  // namespace

// Pictures and sound share this callback. Passing null turns both off and with them the packing in
// OnPicture; the audio callback is not affected.
BOOL PlayM4_SetDecCallBackMend(int port, PlayM4DecodeCB callback, void* user) {
    return Hik::Call(
        "PlayM4_SetDecCallBackMend", port,
        [=](HikPort& p) {
            p.decode = callback;
            p.decodeUser = user;
            return true;
        },
        callback, user);
}

BOOL PlayM4_OpenFile(int port, const char* path) {
    return Calls::OpenFile("PlayM4_OpenFile", port, path);
}
BOOL PlayM4_CloseFile(int port) { return Calls::CloseFile("PlayM4_CloseFile", port); }
BOOL PlayM4_Play(int port, HWND window) { return Calls::Play("PlayM4_Play", port, window); }
BOOL PlayM4_Stop(int port) { return Calls::Stop("PlayM4_Stop", port); }
BOOL PlayM4_Pause(int port, DWORD pause) { return Calls::Pause("PlayM4_Pause", port, pause); }
BOOL PlayM4_Fast(int port) { return Calls::Fast("PlayM4_Fast", port); }
BOOL PlayM4_Slow(int port) { return Calls::Slow("PlayM4_Slow", port); }
BOOL PlayM4_OneByOne(int port) { return Calls::NotSupported("PlayM4_OneByOne", port); }
BOOL PlayM4_OneByOneBack(int port) { return Calls::NotSupported("PlayM4_OneByOneBack", port); }

BOOL PlayM4_SetPlayPos(int port, float position) {
    return Calls::SetPlayPos("PlayM4_SetPlayPos", port, position);
}
float PlayM4_GetPlayPos(int port) { return Calls::GetPlayPos("PlayM4_GetPlayPos", port); }

BOOL PlayM4_GetPictureSize(int port, int* width, int* height) {
    return Calls::PictureSize("PlayM4_GetPictureSize", port, width, height);
}

// The caller provides the memory. The BMP is first built in a vector, because its size has to be
// known before anything is written to the buffer.
BOOL PlayM4_GetBMP(int port, unsigned char* buffer, DWORD size, DWORD* written) {
    return Hik::CallOpen(
        "PlayM4_GetBMP", port,
        [=](HikPort& p) {
            if (buffer == nullptr || written == nullptr) return p.Fail(kPlayM4ErrParameter);
            std::vector<uint8_t> bmp;
            // Passes the failure on without calling Fail, so no other error code is put in place
            // here.
            if (!p.Bmp(bmp)) return false;
            // A BMP of exactly size bytes still fits. When it is too large, neither buffer nor
            // written is changed, so the caller does not learn the size it needs.
            if (bmp.size() > size) return p.Fail(kPlayM4ErrBufferSmall);
            std::memcpy(buffer, bmp.data(), bmp.size());
            *written = static_cast<DWORD>(bmp.size());
            return true;
        },
        buffer, size, written);
}

BOOL PlayM4_SetFileEndMsg(int port, HWND window, UINT message) {
    return Calls::SetFileEndMsg("PlayM4_SetFileEndMsg", port, window, message);
}
DWORD PlayM4_GetLastError(int port) { return Calls::LastError("PlayM4_GetLastError", port); }

// Passes on the caller's head and buffer size as they are; unlike LC_PLAYM4_OpenStream, nothing is
// compared with a magic here.
BOOL PlayM4_OpenStream(int port, const unsigned char* head, DWORD headLength, DWORD bufferSize) {
    return Calls::OpenStream("PlayM4_OpenStream", port, head, headLength, bufferSize);
}
BOOL PlayM4_InputData(int port, const unsigned char* data, DWORD length) {
    return Calls::Input("PlayM4_InputData", port, data, length);
}
BOOL PlayM4_CloseStream(int port) { return Calls::CloseStream("PlayM4_CloseStream", port); }

// Works in whole seconds, as does PlayM4_GetPlayedTime, whereas the LC_PLAYM4 functions of like
// name use milliseconds.
DWORD PlayM4_GetFileTime(int port) { return Calls::FileSeconds("PlayM4_GetFileTime", port); }
DWORD PlayM4_GetPlayedTime(int port) { return Calls::PlayedSeconds("PlayM4_GetPlayedTime", port); }
DWORD PlayM4_GetPlayedFrames(int port) {
    return Calls::PlayedFrames("PlayM4_GetPlayedFrames", port, 0);
}
DWORD PlayM4_GetFileTotalFrames(int port) {
    return Calls::Unknown("PlayM4_GetFileTotalFrames", port);
}
DWORD PlayM4_GetCurrentFrameRate(int port) {
    return Calls::FrameRate("PlayM4_GetCurrentFrameRate", port);
}
DWORD PlayM4_GetCaps(void) { return Calls::GlobalValue("PlayM4_GetCaps", 0); }
DWORD PlayM4_GetSdkVersion(void) { return Calls::GlobalValue("PlayM4_GetSdkVersion", kSdkVersion); }

BOOL PlayM4_SetStreamOpenMode(int port, DWORD mode) {
    return Calls::SetStreamOpenMode("PlayM4_SetStreamOpenMode", port, mode);
}
// The same count as PlayM4_GetPlayedFrames; only the failure value differs, there 0 and here
// kNoFrameNumber.
DWORD PlayM4_GetCurrentFrameNum(int port) {
    return Calls::PlayedFrames("PlayM4_GetCurrentFrameNum", port, kNoFrameNumber);
}

BOOL PlayM4_SetPicQuality(int port, BOOL high) {
    return Calls::SetPicQuality("PlayM4_SetPicQuality", port, high);
}
BOOL PlayM4_GetPictureQuality(int port, BOOL* high) {
    return Calls::GetPictureQuality("PlayM4_GetPictureQuality", port, high);
}
BOOL PlayM4_SetColor(int port, DWORD region, int brightness, int contrast, int saturation,
                     int hue) {
    return Calls::SetColor("PlayM4_SetColor", port, region, brightness, contrast, saturation, hue);
}
BOOL PlayM4_GetColor(int port, DWORD region, int* brightness, int* contrast, int* saturation,
                     int* hue) {
    return Calls::GetColor("PlayM4_GetColor", port, region, brightness, contrast, saturation, hue);
}
DWORD PlayM4_GetSpecialData(int port) { return Calls::Unknown("PlayM4_GetSpecialData", port); }
BOOL PlayM4_SetDecCBStream(int port, DWORD stream) {
    return Calls::SetDecCBStream("PlayM4_SetDecCBStream", port, stream);
}
BOOL PlayM4_RefreshPlay(int port) { return Calls::Refresh("PlayM4_RefreshPlay", port); }

BOOL PlayM4_PlaySound(int port) {
    return Hik::Call("PlayM4_PlaySound", port, [=](HikPort& p) {
        // Reading the old port and storing the new one is a single atomic step, so two threads
        // calling at once cannot both take the same port for the previous one.
        const int previous = g_soundPort.exchange(port);
        if (previous != port) {
            // With port 3 sounding, a call for port 5 stores 5, gets 3 back and silences port 3
            // before starting port 5. A second call for port 5 gets 5 back and stops nothing. The
            // previous port may have been released meanwhile, so the lookup can come back empty.
            if (auto other = Hik::Ports().Find(previous)) other->StopSound();
        }
        return p.PlaySound();
    });
}

BOOL PlayM4_StopSound(void) {
    return Hik::Global("PlayM4_StopSound", [] {
        // Takes the port and clears the record in one step, so a repeated call finds nothing to
        // stop and still answers TRUE. Ports started by PlayM4_PlaySoundShare are not recorded and
        // keep sounding.
        if (auto p = Hik::Ports().Find(g_soundPort.exchange(-1))) p->StopSound();
        return TRUE;
    });
}

// Leaves g_soundPort alone, so it silences no other port and several can sound together.
BOOL PlayM4_PlaySoundShare(int port) { return Calls::PlaySound("PlayM4_PlaySoundShare", port); }
BOOL PlayM4_StopSoundShare(int port) { return Calls::StopSound("PlayM4_StopSoundShare", port); }
WORD PlayM4_GetVolume(int port) { return Calls::GetVolume("PlayM4_GetVolume", port); }
BOOL PlayM4_SetVolume(int port, WORD volume) {
    return Calls::SetVolume("PlayM4_SetVolume", port, volume);
}
BOOL PlayM4_AdjustWaveAudio(int port, long coefficient) {
    return Calls::AdjustWaveAudio("PlayM4_AdjustWaveAudio", port, coefficient);
}

// Gets the bare samples with a stamp but without channel count or sample rate; a caller needing
// those has to use the decode callback.
BOOL PlayM4_SetAudioCallBack(int port, PlayM4AudioCB callback, void* user) {
    return Hik::Call(
        "PlayM4_SetAudioCallBack", port,
        [=](HikPort& p) {
            p.audio = callback;
            p.audioUser = user;
            return true;
        },
        callback, user);
}

BOOL PlayM4_SetOverlayMode(int port, BOOL overlay, COLORREF colorKey) {
    return Calls::SetOverlayMode("PlayM4_SetOverlayMode", port, overlay, colorKey);
}
int PlayM4_GetOverlayMode(int port) { return Calls::GetOverlayMode("PlayM4_GetOverlayMode", port); }

// Called from OnPresented, so once for each presented picture; null ends it.
BOOL PlayM4_RegisterDrawFun(int port, PlayM4DrawCB callback, void* user) {
    return Hik::Call(
        "PlayM4_RegisterDrawFun", port,
        [=](HikPort& p) {
            p.draw = callback;
            p.drawUser = user;
            return true;
        },
        callback, user);
}

BOOL PlayM4_SetDisplayRegion(int port, DWORD region, const RECT* source, HWND window, BOOL enable) {
    return Calls::SetDisplayRegion("PlayM4_SetDisplayRegion", port, region, source, window, enable);
}

// Accepted without effect: the group is not stored, and ports given the same group are not tied
// together here.
BOOL PlayM4_SetSycGroup(int port, DWORD group) {
    return Hik::Call(
        "PlayM4_SetSycGroup", port, [](HikPort&) { return true; }, group);
}

// Adds to the message of PlayM4_SetFileEndMsg rather than replacing it: OnFileEnd serves both.
BOOL PlayM4_SetFileEndCallback(int port, PlayM4FileEndCB callback, void* user) {
    return Hik::Call(
        "PlayM4_SetFileEndCallback", port,
        [=](HikPort& p) {
            p.fileEnd = callback;
            p.fileEndUser = user;
            return true;
        },
        callback, user);
}

BOOL PlayM4_SetDeflash(int port, BOOL deflash) {
    return Hik::Call(
        "PlayM4_SetDeflash", port,
        [=](HikPort& p) {
            // The wish is only recorded in the port's kept settings; nothing is applied to the
            // picture at this point.
            p.kept.deflash = deflash;
            return true;
        },
        deflash);
}

COLORREF PlayM4_GetColorKey(int port) { return Calls::GetColorKey("PlayM4_GetColorKey", port); }
