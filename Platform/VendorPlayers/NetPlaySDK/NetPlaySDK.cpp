/*
 * Turns the flat LC_PLAYM4 functions, which know a port only by its number, into work on LcPort
 * objects. Calls carries out what these functions share with other player libraries, while Lc runs
 * the lambdas written here and turns their true or false into 0 or -1. Decoded media travels the
 * other way: OnPicture and OnSound wrap it in a KvLcFrame, and Deliver hands it to the callback
 * stored in the port. Requests and deliveries meet in the port's members, which are therefore
 * atomic or guarded by a mutex.
 */
#include "Platform/VendorPlayers/NetPlaySDK/NetPlaySDK.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

#include "Platform/VendorPlayers/Core/StandInCalls.h"
#include "Platform/VendorPlayers/Core/StandInPort.h"

namespace {

constexpr int kVersion = 0x00010000;
constexpr uint32_t kErrParameter = 1;
constexpr uint32_t kErrOrder = 2;
constexpr uint32_t kErrOpen = 3;
constexpr uint32_t kErrVideoOutput = 9;
constexpr uint32_t kErrBufferFull = 11;
constexpr uint32_t kErrNotSupported = 12;

// One port of this library. The static constants are the settings StandInLibrary and StandInCalls
// take from it, so their names and meanings must match those in HikPort.
class LcPort final : public vpcore::StandInPort {
public:
    // Success is zero here, so the answer must not be tested as a boolean: a lambda's true leaves
    // the library as 0 and its false as -1.
    static constexpr long kYes = kLcOk;
    // No exported function creates a port, so the first call that names a number has to bring it
    // into being.
    static constexpr bool kMadeOnFirstUse = true;
    static constexpr long kNo = kLcFailed;
    // The order is fixed: parameter, order, open, video output, buffer full, not supported, buffer
    // too small. This library has no separate code for the last, so the parameter code stands in
    // the seventh place too.
    static constexpr vpcore::ErrorCodes kErrors{kErrParameter,   kErrOrder,      kErrOpen,
                                                kErrVideoOutput, kErrBufferFull, kErrNotSupported,
                                                kErrParameter};

    explicit LcPort(long port) : StandInPort(port, kErrors) {}
    // Has to run here rather than in the base destructor: by then the members below are gone, and
    // a virtual call such as OnPicture would no longer reach this class.
    ~LcPort() override { Shutdown(); }

    // The frame points at the picture's own planes, with no copy made, and is itself a local
    // variable. A callback that wants to keep either must copy it before returning.
    void OnPicture(const vpcore::Picture& picture) override {
        KvLcFrame frame{Stamp(),           {picture.plane[0], picture.plane[1], picture.plane[2]},
                        picture.stride[0], picture.stride[1],
                        picture.width,     picture.height};
        Deliver(kLcFramePicture, frame);
    }

    // Sound is described as a picture of one row: 4096 bytes of samples give a luma stride of
    // 4096, a width of 4096, a height of 1 and a chroma stride of 0. The two unused planes are
    // null.
    void OnSound(const vpcore::Sound& sound) override {
        KvLcFrame frame{Stamp(), {sound.pcm, nullptr, nullptr}, sound.bytes, 0, sound.bytes, 1};
        Deliver(kLcFrameSound, frame);
    }

    void OnFileEnd() override { PostFileEndMessage(); }

    void SetParameter(int key, int value) {
        std::lock_guard<std::mutex> guard(lock_);
        parameters_[key] = value;
    }
    // Fails for a key that was never set and for a null value pointer; in both cases nothing is
    // written. The copy is made under the lock, since another thread may be changing the entry.
    bool GetParameter(int key, int* value) const {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = parameters_.find(key);
        if (it == parameters_.end() || value == nullptr) return false;
        *value = it->second;
        return true;
    }

    std::atomic<LcDecodeCB> decode{nullptr};
    std::atomic<void*> decodeUser{nullptr};

private:
    // The frame's stamp field has 32 bits, enough for about 24.8 days of milliseconds.
    int Stamp() const { return static_cast<int>(PlayedMs()); }
    // The callback is loaded once, so the pointer tested is the pointer called, even if another
    // thread clears it in between. With no callback the frame is dropped, and the callback's own
    // answer is ignored.
    void Deliver(int type, KvLcFrame& frame) {
        if (const LcDecodeCB callback = decode.load())
            callback(Number(), type, &frame, decodeUser.load());
    }

    mutable std::mutex lock_;
    std::map<int, int> parameters_;  // guarded by lock_
};

using Lc = vpcore::StandInLibrary<LcPort>;
using Calls = vpcore::StandInCalls<LcPort>;

// sizeof counts the terminating zero of the literal, which a stream head need not hold: 14 - 1 =
// 13 bytes to compare.
constexpr size_t kMagicSize = sizeof kLcStreamMagic - 1;

// Serves all three exported setters, which therefore overwrite one another: the port keeps a
// single callback and the last one set wins. A null callback switches delivery off.
long SetDecodeCallback(const char* name, int port, LcDecodeCB callback, void* user) {
    return Lc::Call(
        name, port,
        [=](LcPort& p) {
            p.decode = callback;
            p.decodeUser = user;
            return true;
        },
        callback, user);
}

}  // namespace

int LC_PLAYM4_Initial(HWND window) {
    return Lc::Global(
        "LC_PLAYM4_Initial", [] { return kLcOk; }, window);
}

// Does by hand what Lc::Call does for the others, because the port is to be removed rather than
// worked on. An answer forced by Enter ends the call before the release, so the port then stays.
// Releasing a port that cannot be released answers -1.
int LC_PLAYM4_Free(int port) {
    if (auto forced = Lc::Enter("LC_PLAYM4_Free", port)) return *forced;
    return Lc::Release(port) ? kLcOk : kLcFailed;
}

int LC_PLAYM4_OpenFile(int port, const char* path) {
    return Calls::OpenFile("LC_PLAYM4_OpenFile", port, path);
}
int LC_PLAYM4_CloseFile(int port) { return Calls::CloseFile("LC_PLAYM4_CloseFile", port); }

int LC_PLAYM4_OpenStream(int port, const unsigned char* head, int headLength) {
    // A negative length must become 0 before the conversion: -1 as a DWORD would be 4294967295 and
    // would pass the size check below.
    const DWORD length = headLength > 0 ? static_cast<DWORD>(headLength) : 0;
    return Lc::Call(
        "LC_PLAYM4_OpenStream", port,
        [=](LcPort& p) {
            // The order of the tests matters: memcmp may read 13 bytes only once the pointer and
            // the length are known to allow it. A head of 12 bytes fails; in a longer one the
            // bytes after the magic are not looked at.
            if (head == nullptr || length < kMagicSize ||
                std::memcmp(head, kLcStreamMagic, kMagicSize) != 0)
                return p.Fail(kErrParameter);
            // The function has no buffer size parameter, unlike PlayM4_OpenStream, so the core's
            // default is used.
            return p.OpenStream(vpcore::CorePlayer::kDefaultBufferBytes);
        },
        vpcore::HexBytes{head, head ? length : 0}, headLength);
}

int LC_PLAYM4_CloseStream(int port) { return Calls::CloseStream("LC_PLAYM4_CloseStream", port); }

// A negative length is passed on as 0 for the same reason as in LC_PLAYM4_OpenStream.
int LC_PLAYM4_InputData(int port, const unsigned char* data, int length) {
    return Calls::Input("LC_PLAYM4_InputData", port, data,
                        length > 0 ? static_cast<DWORD>(length) : 0);
}

int LC_PLAYM4_PlaySound(int port) { return Calls::PlaySound("LC_PLAYM4_PlaySound", port); }
int LC_PLAYM4_StopSound(int port) { return Calls::StopSound("LC_PLAYM4_StopSound", port); }
int LC_PLAYM4_SetVolume(int port, WORD volume) {
    return Calls::SetVolume("LC_PLAYM4_SetVolume", port, volume);
}
int LC_PLAYM4_Play(int port, HWND window) { return Calls::Play("LC_PLAYM4_Play", port, window); }
int LC_PLAYM4_Stop(int port) { return Calls::Stop("LC_PLAYM4_Stop", port); }
int LC_PLAYM4_Pause(int port, int pause) {
    // Any nonzero value means pause and is brought down to 1, so 5 and -1 act alike.
    return Calls::Pause("LC_PLAYM4_Pause", port, static_cast<DWORD>(pause != 0));
}
int LC_PLAYM4_RefreshSurface(int port) { return Calls::Refresh("LC_PLAYM4_RefreshSurface", port); }

int LC_PLAYM4_SetPlayPos(int port, int percent) {
    // The divisor is a double on purpose: 50 / 100.0 gives 0.5, where integer division would turn
    // every value from 0 to 99 into 0.
    return Lc::CallOpen(
        "LC_PLAYM4_SetPlayPos", port, [=](LcPort& p) { return p.Seek(percent / 100.0); }, percent);
}

int LC_PLAYM4_Fast(int port) { return Calls::Fast("LC_PLAYM4_Fast", port); }
int LC_PLAYM4_Slow(int port) { return Calls::Slow("LC_PLAYM4_Slow", port); }
int LC_PLAYM4_CapPic(int port, const char* path) {
    return Calls::CaptureToFile("LC_PLAYM4_CapPic", port, path);
}

// The cast cuts off the fraction, so a position of 0.999 reads as 99 and 100 appears only at the
// very end. The failure value is -1 because 0 is a valid position.
int LC_PLAYM4_GetPlayPos(int port) {
    return Lc::ValueOpen("LC_PLAYM4_GetPlayPos", port, kLcFailed,
                         [](LcPort& p) { return static_cast<int>(p.Position() * 100); });
}

int LC_PLAYM4_GetVersion(void) { return Calls::GlobalValue("LC_PLAYM4_GetVersion", kVersion); }

// Decides by the ten characters of the prefix alone, without a list of functions. Null and names
// with another prefix get -1.
int LC_PLAYM4_QueryFunction(const char* name) {
    return Lc::Global(
        "LC_PLAYM4_QueryFunction",
        [=] {
            static const char kPrefix[] = "LC_PLAYM4_";
            return name != nullptr && std::strncmp(name, kPrefix, sizeof kPrefix - 1) == 0
                       ? kLcOk
                       : kLcFailed;
        },
        name);
}

// The values are kept for LC_PLAYM4_GetParameter to read back and have no effect on playing.
// Setting a key again replaces its value.
int LC_PLAYM4_SetParameter(int port, int key, int value) {
    return Lc::Call(
        "LC_PLAYM4_SetParameter", port,
        [=](LcPort& p) {
            p.SetParameter(key, value);
            return true;
        },
        key, value);
}

int LC_PLAYM4_GetParameter(int port, int key, int* value) {
    return Lc::Call(
        "LC_PLAYM4_GetParameter", port,
        [=](LcPort& p) { return p.GetParameter(key, value) || p.Fail(kErrParameter); }, key, value);
}

int LC_PLAYM4_SetCallBack(int port, int kind, void* callback, void* user) {
    return Lc::Call(
        "LC_PLAYM4_SetCallBack", port, [](LcPort& p) { return p.NotSupported(); }, kind, callback,
        user);
}

int LC_PLAYM4_SetFileEndMsgWnd(int port, HWND window, UINT message) {
    return Calls::SetFileEndMsg("LC_PLAYM4_SetFileEndMsgWnd", port, window, message);
}

int LC_PLAYM4_StartASFFileCap(int port, const char* path) {
    return Lc::Call(
        "LC_PLAYM4_StartASFFileCap", port, [](LcPort& p) { return p.NotSupported(); }, path);
}

// Succeeds with nothing to stop, as LC_PLAYM4_StartASFFileCap refuses each capture; a caller that
// stops as a matter of routine sees no error.
int LC_PLAYM4_StopCapture(int port) {
    return Lc::Call("LC_PLAYM4_StopCapture", port, [](LcPort&) { return true; });
}

int LC_PLAYM4_StartMp4Capture(int port, const char* path) {
    return Calls::StartRecord("LC_PLAYM4_StartMp4Capture", port, path);
}
int LC_PLAYM4_StopMp4Capture(int port) {
    return Calls::StopRecord("LC_PLAYM4_StopMp4Capture", port);
}

int LC_PLAYM4_GetFileTime(int port) {
    return Calls::FileMilliseconds("LC_PLAYM4_GetFileTime", port);
}

// Uses 0 as its failure value, so a failed call cannot be told from a file at its start.
int LC_PLAYM4_GetPlayedTime(int port) {
    return Lc::ValueOpen("LC_PLAYM4_GetPlayedTime", port, 0,
                         [](LcPort& p) { return p.PlayedMs(); });
}

int LC_PLAYM4_SetPlayedTime(int port, int milliseconds) {
    return Lc::CallOpen(
        "LC_PLAYM4_SetPlayedTime", port,
        [=](LcPort& p) {
            const int64_t duration = p.DurationMs();
            // A length of zero or less must be refused before the division below.
            if (duration <= 0 || milliseconds < 0) return p.Fail(kErrParameter);
            // Seek takes a fraction of the whole: 15000 of 60000 milliseconds becomes 0.25.
            return p.Seek(static_cast<double>(milliseconds) / static_cast<double>(duration));
        },
        milliseconds);
}

int LC_PLAYM4_SetDecodeCallBack(int port, LcDecodeCB callback, void* user) {
    return SetDecodeCallback("LC_PLAYM4_SetDecodeCallBack", port, callback, user);
}

int LC_PLAYM4_SetDisplayRect(int port, const RECT* rect) {
    return Lc::Call(
        "LC_PLAYM4_SetDisplayRect", port, [](LcPort& p) { return p.NotSupported(); }, rect);
}

int LC_PLAYM4_GetVideoSize(int port, int* width, int* height) {
    return Calls::PictureSize("LC_PLAYM4_GetVideoSize", port, width, height);
}

int LC_PLAYM4_OneByOne(int port) { return Calls::NotSupported("LC_PLAYM4_OneByOne", port); }
int LC_PLAYM4_GetFrameRate(int port) { return Calls::FrameRate("LC_PLAYM4_GetFrameRate", port); }
// NotSupported is called for its effect on the port, and its answer is dropped: this function
// returns a number, so -1 has to be given explicitly.
int LC_PLAYM4_GetBitRate(int port) {
    return Lc::Value("LC_PLAYM4_GetBitRate", port, kLcFailed, [](LcPort& p) {
        p.NotSupported();
        return kLcFailed;
    });
}
int LC_PLAYM4_GetPlayedFrames(int port) {
    return Calls::PlayedFrames("LC_PLAYM4_GetPlayedFrames", port, 0);
}
int LC_PLAYM4_SetDecCBStream(int port, int stream) {
    return Calls::SetDecCBStream("LC_PLAYM4_SetDecCBStream", port, static_cast<DWORD>(stream));
}
int LC_PLAYM4_SetDecCallBack(int port, LcDecodeCB callback, void* user) {
    return SetDecodeCallback("LC_PLAYM4_SetDecCallBack", port, callback, user);
}
int LC_PLAYM4_SetDecCallBack2(int port, LcDecodeCB callback, void* user) {
    return SetDecodeCallback("LC_PLAYM4_SetDecCallBack2", port, callback, user);
}

// Accepted without effect, like LC_PLAYM4_SharpeVideo, so that a caller setting it up does not see
// a failure.
int LC_PLAYM4_PreventImageSplit(int port, BOOL prevent) {
    return Lc::Call(
        "LC_PLAYM4_PreventImageSplit", port, [](LcPort&) { return true; }, prevent);
}

int LC_PLAYM4_SharpeVideo(int port, int level) {
    return Lc::Call(
        "LC_PLAYM4_SharpeVideo", port, [](LcPort&) { return true; }, level);
}
