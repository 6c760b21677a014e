#include "Platform/VendorPlayers/HH5PlayerSDK/HH5PlayerSDK.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "Platform/VendorPlayers/Core/StandInCalls.h"
#include "Platform/VendorPlayers/Core/StandInPort.h"

namespace {

constexpr uint32_t kErrParameter = 1;
constexpr uint32_t kErrOrder = 2;
constexpr uint32_t kErrOpen = 3;
constexpr uint32_t kErrVideoOutput = 9;
constexpr uint32_t kErrBufferFull = 11;
constexpr uint32_t kErrNotSupported = 12;

// The port type behind these calls: it adds the window given at init and the last captured picture
// to the shared port, and supplies the constants StandInLibrary reads from its Port parameter.
class Hh5Port final : public vpcore::StandInPort {
public:
    // Makes Lookup use Find instead of Get, so a call with a port number that was not initialised
    // fails instead of creating the port.
    static constexpr bool kMadeOnFirstUse = false;
    static constexpr long kYes = kHh5Ok;
    static constexpr long kNo = kHh5Failed;
    // The order follows the fields of ErrorCodes. The last one, bufferSmall, has no code of its
    // own and shares the parameter error.
    static constexpr vpcore::ErrorCodes kErrors{kErrParameter,   kErrOrder,      kErrOpen,
                                                kErrVideoOutput, kErrBufferFull, kErrNotSupported,
                                                kErrParameter};

    explicit Hh5Port(long port) : StandInPort(port, kErrors) {}
    // The base destructor closes the core too, but by then this class's overrides are gone, and a
    // callback from the player's thread would have nowhere to go.
    ~Hh5Port() override { Shutdown(); }

    // No call here registers a callback for decoded pictures or sound, so both are dropped.
    void OnPicture(const vpcore::Picture&) override {}
    void OnSound(const vpcore::Sound&) override {}
    void OnFileEnd() override { PostFileEndMessage(); }

    // The picture stays the port's: the caller reads it after the call.
    bool Capture(void** picture, int* length) {
        if (picture == nullptr || length == nullptr) return Fail(kErrParameter);
        std::vector<uint8_t> bmp;
        if (!Bmp(bmp)) return false;
        // Taken only after the BMP is made, so the lock covers just the swap of the buffer and the
        // two results.
        std::lock_guard<std::mutex> guard(captureLock_);
        // Replaces the buffer an earlier call handed out: that pointer is good only until the next
        // capture on this port or the port's release, and the caller must not free it.
        capture_ = std::move(bmp);
        *picture = capture_.data();
        *length = static_cast<int>(capture_.size());
        return true;
    }

    // 0 until MakePort stores the caller's window. It belongs to the port and not to a file or
    // stream, so it stays valid for the next one opened.
    std::atomic<HWND> window{0};
    std::atomic<BOOL> loop{FALSE};

private:
    std::mutex captureLock_;
    std::vector<uint8_t> capture_;  // guarded by captureLock_
};

using Hh5 = vpcore::StandInLibrary<Hh5Port>;
using Calls = vpcore::StandInCalls<Hh5Port>;

// Shared by the whole process, because the call that sets them names no port.
std::atomic<int> g_decoderParam[3] = {{0}, {0}, {0}};

// Get makes the port if it is not there yet. A second init of the same number keeps the port and
// what it has open, and replaces only the stored window.
int MakePort(WORD port, HWND window) {
    auto p = Hh5::Ports().Get(port);
    if (!p) return kHh5Failed;
    p->window = window;
    return kHh5Ok;
}

}  // namespace

int HH5PLAYER_InitSDK(int maxPorts) {
    return Hh5::Global(
        "HH5PLAYER_InitSDK", [] { return kHh5Ok; }, maxPorts);
}

int HH5PLAYER_ReleaseSDK(void) { return Calls::GlobalValue("HH5PLAYER_ReleaseSDK", kHh5Ok); }

int HH5PLAYER_InitPlayer(WORD port, HWND window) {
    // Enter is called directly because Hh5::Call would look the port up first and fail: it does
    // not exist yet.
    if (auto forced = Hh5::Enter("HH5PLAYER_InitPlayer", port, window)) return *forced;
    return MakePort(port, window);
}

int HH5PLAYER_ReleasePlayer(WORD port) {
    if (auto forced = Hh5::Enter("HH5PLAYER_ReleasePlayer", port)) return *forced;
    // Fails for a port that was not made, and inside one of the port's own callbacks.
    return Hh5::Release(port) ? kHh5Ok : kHh5Failed;
}

int HH5PLAYER_OpenStreamFileM(WORD port, const char* path, int count, DWORD* seconds) {
    return Hh5::Call(
        "HH5PLAYER_OpenStreamFileM", port,
        [=](Hh5Port& p) {
            // One file per port: a longer list is refused before anything is opened.
            if (count != 1) return p.NotSupported();
            if (!p.OpenFile(path)) return false;
            // Whole seconds, rounded down: 12900 ms gives 12. A duration that is zero or negative
            // gives 0. When the open fails, the caller's value is left alone.
            if (seconds != nullptr)
                *seconds = p.DurationMs() > 0 ? static_cast<DWORD>(p.DurationMs() / 1000) : 0;
            return true;
        },
        path, count, seconds);
}

int HH5PLAYER_GetStreamFileInfo(WORD port, DWORD* milliseconds, int* width, int* height) {
    return Hh5::CallOpen(
        "HH5PLAYER_GetStreamFileInfo", port,
        [=](Hh5Port& p) {
            if (milliseconds == nullptr) return p.Fail(kErrParameter);
            *milliseconds = p.DurationMs() > 0 ? static_cast<DWORD>(p.DurationMs()) : 0;
            // The duration is written by now, so it can be filled in even when this fails for a
            // null size pointer or a size not known yet.
            return p.PictureSize(width, height);
        },
        milliseconds, width, height);
}

int HH5PLAYER_Play(WORD port) {
    return Hh5::CallOpen("HH5PLAYER_Play", port, [](Hh5Port& p) { return p.Play(p.window); });
}

int HH5PLAYER_FastPlay(WORD port, int percent) {
    // Percent of normal speed: 200 gives 2.0 and 50 gives 0.5. Dividing by 100.0 keeps the
    // fraction that an integer division would lose.
    return Hh5::CallOpen(
        "HH5PLAYER_FastPlay", port, [=](Hh5Port& p) { return p.SetSpeed(percent / 100.0); },
        percent);
}

int HH5PLAYER_FastPlayBack(WORD port, int percent) {
    // Uses Call and not CallOpen, so the answer is "not supported" rather than the order error
    // when nothing is open.
    return Hh5::Call(
        "HH5PLAYER_FastPlayBack", port, [](Hh5Port& p) { return p.NotSupported(); }, percent);
}

int HH5PLAYER_FrameGO(WORD port) { return Calls::NotSupported("HH5PLAYER_FrameGO", port); }
int HH5PLAYER_FrameBack(WORD port) { return Calls::NotSupported("HH5PLAYER_FrameBack", port); }
int HH5PLAYER_Pause(WORD port) {
    return Hh5::CallOpen("HH5PLAYER_Pause", port, [](Hh5Port& p) { return p.Pause(true); });
}
int HH5PLAYER_Resume(WORD port) {
    return Hh5::CallOpen("HH5PLAYER_Resume", port, [](Hh5Port& p) { return p.Pause(false); });
}
int HH5PLAYER_Stop(WORD port) { return Calls::Stop("HH5PLAYER_Stop", port); }

int HH5PLAYER_GetPlayPosition(WORD port, float* position) {
    return Hh5::CallOpen(
        "HH5PLAYER_GetPlayPosition", port,
        [=](Hh5Port& p) {
            if (position == nullptr) return p.Fail(kErrParameter);
            *position = static_cast<float>(p.Position());
            return true;
        },
        position);
}

int HH5PLAYER_SetPlayPosition(WORD port, float position) {
    return Calls::SetPlayPos("HH5PLAYER_SetPlayPosition", port, position);
}

int HH5PLAYER_SeekToSecond(WORD port, int second) {
    return Hh5::CallOpen(
        "HH5PLAYER_SeekToSecond", port,
        [=](Hh5Port& p) {
            const int64_t duration = p.DurationMs();
            // Without a positive duration there is nothing to take a fraction of, and the division
            // below would be by zero.
            if (duration <= 0 || second < 0) return p.Fail(kErrParameter);
            // Seek takes a fraction of the file: second 30 of a 120000 ms file gives 30000 /
            // 120000 = 0.25. Multiplying by 1000.0 works in double, so a large second cannot
            // overflow an int.
            return p.Seek(second * 1000.0 / static_cast<double>(duration));
        },
        second);
}

int HH5PLAYER_SetPlayLoop(WORD port, BOOL loop) {
    return Hh5::Call(
        "HH5PLAYER_SetPlayLoop", port,
        [=](Hh5Port& p) {
            p.loop = loop;
            return true;
        },
        loop);
}

int HH5PLAYER_RegPlayStatusMsg(WORD port, HWND window, UINT message) {
    return Calls::SetFileEndMsg("HH5PLAYER_RegPlayStatusMsg", port, window, message);
}

int HH5PLAYER_OpenStream(WORD port) {
    return Hh5::Call("HH5PLAYER_OpenStream", port, [](Hh5Port& p) {
        // Plays at once in the window stored at init, so a caller can go straight on to feeding
        // data. If the open is refused, Play is not tried and the open's error stands.
        return p.OpenStream(vpcore::CorePlayer::kDefaultBufferBytes) && p.Play(p.window);
    });
}

int HH5PLAYER_PutDecStreamData(WORD port, const unsigned char* data, int length, int type) {
    // Call is enough here, since Input itself reports the order error when nothing is open. The
    // type goes only to the call log.
    return Hh5::Call(
        "HH5PLAYER_PutDecStreamData", port,
        [=](Hh5Port& p) { return length > 0 && p.Input(data, static_cast<size_t>(length)); }, data,
        length, type);
}

int HH5PLAYER_PutDecStreamDataEx(WORD port, const unsigned char* data, int length, int type,
                                 DWORD* waiting) {
    return Hh5::Call(
        "HH5PLAYER_PutDecStreamDataEx", port,
        [=](Hh5Port& p) {
            // The sign is tested before the cast: -1 as a size_t would be a huge length.
            const bool taken = length > 0 && p.Input(data, static_cast<size_t>(length));
            // Written after the push and also when it was refused, so a caller told that the
            // buffer is full can see how much is waiting.
            if (waiting != nullptr) *waiting = static_cast<DWORD>(p.Buffered());
            return taken;
        },
        data, length, type, waiting);
}

int HH5PLAYER_StopStream(WORD port) { return Calls::Stop("HH5PLAYER_StopStream", port); }
int HH5PLAYER_CloseStream(WORD port) { return Calls::CloseStream("HH5PLAYER_CloseStream", port); }

int HH5PLAYER_GetStreamFrameSize(WORD port, int* width, int* height) {
    return Calls::PictureSize("HH5PLAYER_GetStreamFrameSize", port, width, height);
}

int HH5PLAYER_GetAudioFrameSize(WORD port, int* bytes) {
    return Hh5::Call(
        "HH5PLAYER_GetAudioFrameSize", port, [](Hh5Port& p) { return p.NotSupported(); }, bytes);
}

int HH5PLAYER_SetStreamPlaySpeed(WORD port, float speed) {
    // Takes the factor itself, where HH5PLAYER_FastPlay takes a percentage: 2.0 here equals 200
    // there.
    return Hh5::CallOpen(
        "HH5PLAYER_SetStreamPlaySpeed", port, [=](Hh5Port& p) { return p.SetSpeed(speed); }, speed);
}

int HH5PLAYER_GetStreamPlaySpeed(WORD port, float* speed) {
    return Hh5::CallOpen(
        "HH5PLAYER_GetStreamPlaySpeed", port,
        [=](Hh5Port& p) {
            if (speed == nullptr) return p.Fail(kErrParameter);
            *speed = static_cast<float>(p.Speed());
            return true;
        },
        speed);
}

int HH5PLAYER_CaptureOnePicture(WORD port, void** picture, int* length) {
    // The picture handed out is owned by the port; see Capture for how long it lasts.
    return Hh5::CallOpen(
        "HH5PLAYER_CaptureOnePicture", port, [=](Hh5Port& p) { return p.Capture(picture, length); },
        picture, length);
}

int HH5PLAYER_SetDecoderParam(int hardware, int deinterlace, int reserved) {
    return Hh5::Global(
        "HH5PLAYER_SetDecoderParam",
        [=] {
            g_decoderParam[0] = hardware;
            g_decoderParam[1] = deinterlace;
            g_decoderParam[2] = reserved;
            return kHh5Ok;
        },
        hardware, deinterlace, reserved);
}

int HH5PLAYER_InitPlayer2(WORD port, HWND window, int flags) {
    // Does what HH5PLAYER_InitPlayer does; the flags are only logged.
    if (auto forced = Hh5::Enter("HH5PLAYER_InitPlayer2", port, window, flags)) return *forced;
    return MakePort(port, window);
}
