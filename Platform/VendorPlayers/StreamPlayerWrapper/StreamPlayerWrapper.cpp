/*
 * Turns plain C calls on numbered players into work on SpObject, a thin layer over the shared
 * StandInPort. SP_CreatePlayer adds an object to the table behind Sp::Ports(), the other calls
 * find it by number, and SP_DestroyPlayer drops it. Streaming runs in order: SP_Init opens the
 * stream, SP_SetDisplayWindow stores a window, SP_EnableVideo plays into it, and
 * SP_ProcessVideoStreamData feeds the bytes.
 */
#include "Platform/VendorPlayers/StreamPlayerWrapper/StreamPlayerWrapper.h"

#include <atomic>

#include "Platform/VendorPlayers/Core/StandInCalls.h"
#include "Platform/VendorPlayers/Core/StandInPort.h"

namespace {

// The header declares no last-error call, so these codes stay inside; SP_ProcessVideoStreamData
// compares with kErrBufferFull.
constexpr uint32_t kErrParameter = 1;
constexpr uint32_t kErrOrder = 2;
constexpr uint32_t kErrOpen = 3;
constexpr uint32_t kErrVideoOutput = 9;
constexpr uint32_t kErrBufferFull = 11;
constexpr uint32_t kErrNotSupported = 12;

class SpObject final : public vpcore::StandInPort {
public:
    static constexpr bool kMadeOnFirstUse = false;
    static constexpr long kYes = kSpOk;
    static constexpr long kNo = kSpFailed;
    static constexpr vpcore::ErrorCodes kErrors{kErrParameter,   kErrOrder,      kErrOpen,
                                                kErrVideoOutput, kErrBufferFull, kErrNotSupported,
                                                kErrParameter};

    explicit SpObject(long object) : StandInPort(object, kErrors) {}
    // Shutdown must run here: in the base destructor, virtual calls would no longer reach this
    // class.
    ~SpObject() override { Shutdown(); }

    void OnPicture(const vpcore::Picture&) override {}
    void OnSound(const vpcore::Sound&) override {}
    void OnFileEnd() override {}

    std::atomic<HWND> window{0};
    std::atomic<int> minFrames{0};
    std::atomic<int> maxFrames{0};
};

using Sp = vpcore::StandInLibrary<SpObject>;
using Calls = vpcore::StandInCalls<SpObject>;

}  // namespace

int SP_CreatePlayer(void) {
    // No object number exists yet, so the call log is asked directly. A forced answer creates no
    // object.
    if (auto forced = vpcore::CallLog::Instance().Enter("SP_CreatePlayer"))
        return static_cast<int>(forced->answer);
    return static_cast<int>(Sp::Ports().Add().first);
}

int SP_DestroyPlayer(int object) {
    // A forced answer returns before Release, so the object stays in the table.
    if (auto forced = Sp::Enter("SP_DestroyPlayer", object)) return *forced;
    return Sp::Release(object) ? kSpOk : kSpFailed;
}

int SP_Init(int object, int liveStream, int withSound, int reserved, int decoderThreads) {
    return Sp::Call(
        "SP_Init", object,
        [=](SpObject& p) {
            // Checked before OpenStream, so a refused call opens nothing: liveStream 0 sets error
            // 1 and answers -1.
            if (liveStream != 1 || decoderThreads < 1) return p.Fail(kErrParameter);
            if (!p.OpenStream(vpcore::CorePlayer::kDefaultBufferBytes)) return false;
            return withSound == 0 || p.PlaySound();
        },
        liveStream, withSound, reserved, decoderThreads);
}

int SP_Fini(int object) {
    return Sp::Call("SP_Fini", object, [](SpObject& p) {
        // Closing an object that never opened is no failure.
        if (p.IsOpen()) p.CloseStream();
        return true;
    });
}

int SP_SetSpeed(int object, float speed) {
    return Sp::CallOpen(
        "SP_SetSpeed", object, [=](SpObject& p) { return p.SetSpeed(speed); }, speed);
}

int SP_CaptureToFile(int object, const char* path) {
    return Calls::CaptureToFile("SP_CaptureToFile", object, path);
}

int SP_SetMinBufferedFrameCount(int object, int count) {
    return Sp::Call(
        "SP_SetMinBufferedFrameCount", object,
        [=](SpObject& p) {
            if (count < 0) return p.Fail(kErrParameter);
            p.minFrames = count;
            return true;
        },
        count);
}

int SP_SetMaxBufferedFrameCount(int object, int count) {
    return Sp::Call(
        "SP_SetMaxBufferedFrameCount", object,
        [=](SpObject& p) {
            if (count < 0) return p.Fail(kErrParameter);
            p.maxFrames = count;
            return true;
        },
        count);
}

int SP_SetDisplayWindow(int object, HWND window) {
    return Sp::Call(
        "SP_SetDisplayWindow", object,
        [=](SpObject& p) {
            // Only stored: a new window takes effect at the next SP_EnableVideo with a non-zero
            // enable.
            p.window = window;
            return true;
        },
        window);
}

int SP_ProcessVideoStreamData(int object, const unsigned char* data, int length) {
    if (auto forced = Sp::Enter("SP_ProcessVideoStreamData", object, data, length)) return *forced;
    auto p = Sp::Ports().Find(object);
    // The length test must precede the cast, since -1 as size_t would be a huge count.
    if (!p || length <= 0) return kSpFailed;
    if (p->Input(data, static_cast<size_t>(length))) return kSpOk;
    // A third answer besides success and failure: error 11 becomes -6, telling the caller that the
    // bytes did not fit; other errors become -1.
    return p->LastError() == kErrBufferFull ? kSpBufferFull : kSpFailed;
}

int SP_EnableVideo(int object, int enable) {
    return Sp::CallOpen(
        "SP_EnableVideo", object,
        [=](SpObject& p) { return enable != 0 ? p.Play(p.window) : p.Stop(); }, enable);
}

int SP_EnableVideoRender(int object, int enable) {
    return Sp::Call(
        "SP_EnableVideoRender", object,
        [=](SpObject& p) {
            p.EnableRender(enable != 0);
            return true;
        },
        enable);
}
