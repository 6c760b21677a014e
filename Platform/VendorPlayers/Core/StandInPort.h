#pragma once
// One port of a stand-in library: the core player with what the vendors' libraries keep per
// port (the last error, the file-end message, the volume, the settings they only store). Each
// operation answers success, or false with the vendor's last error for that failure set.
#include <atomic>
#include <cstdint>
#include <vector>

#include "Platform/Ui/WinDef.h"
#include "Platform/VendorPlayers/Core/CorePlayer.h"

namespace vpcore {

// A vendor's last error for each kind of failure.
struct ErrorCodes {
    uint32_t parameter;
    uint32_t order;  // nothing open, or not playing
    uint32_t open;
    uint32_t videoOutput;
    uint32_t bufferFull;
    uint32_t notSupported;
    uint32_t bufferSmall;
};

class StandInPort : public CoreSink {
public:
    static constexpr int kFullVolume = 0xFFFF;

    StandInPort(long port, const ErrorCodes& errors);
    virtual ~StandInPort();
    StandInPort(const StandInPort&) = delete;
    StandInPort& operator=(const StandInPort&) = delete;

    int Number() const { return port_; }
    bool Fail(uint32_t error);
    uint32_t LastError() const { return lastError_; }
    void SetLastError(uint32_t error) { lastError_ = error; }
    const ErrorCodes& Errors() const { return errors_; }
    bool IsOpen() const { return core_.IsOpen(); }
    // In one of the port's own callbacks.
    bool OnOwnThread() const { return core_.OnOwnThread(); }

    bool OpenFile(const char* path);
    bool CloseFile();
    bool OpenStream(size_t bufferBytes);
    bool CloseStream();
    bool Input(const void* data, size_t length);
    bool Play(HWND window);
    bool Stop();
    bool Pause(bool pause);
    bool Fast();
    bool Slow();
    bool SetSpeed(double factor);
    bool Seek(double fraction);
    bool PictureSize(int* width, int* height);
    bool Bmp(std::vector<uint8_t>& bmp);
    // A BMP of the newest picture; path is GBK.
    bool CaptureToFile(const char* path);
    bool StartRecord(const char* path);
    void StopRecord() { core_.StopRecord(); }
    bool PlaySound();
    void StopSound() { core_.StopSound(); }
    // 0 to kFullVolume.
    void SetVolume(int volume);
    int Volume() const { return volume_; }
    bool NotSupported() { return Fail(errors_.notSupported); }
    void SetFileEndMessage(HWND window, UINT message);

    int64_t DurationMs() const { return core_.DurationMs(); }
    int64_t PlayedMs() const { return core_.PlayedMs(); }
    int64_t PlayedFrames() const { return core_.PlayedFrames(); }
    double Position() const { return core_.Position(); }
    double Speed() const { return core_.Speed(); }
    size_t Buffered() const { return core_.Buffered(); }
    int FrameRate() const;
    void EnableRender(bool render) { core_.EnableRender(render); }

    // What the libraries only keep and give back.
    struct Kept {
        std::atomic<DWORD> openMode{0};
        std::atomic<DWORD> decodeStream{1};
        std::atomic<BOOL> highQuality{TRUE};
        std::atomic<int> colour[4] = {{64}, {64}, {64}, {64}};
        std::atomic<BOOL> overlay{FALSE};
        std::atomic<COLORREF> colorKey{0};
        std::atomic<long> waveCoefficient{0};
        std::atomic<BOOL> deflash{FALSE};
    } kept;

protected:
    // First thing in a derived port's destructor: the player's thread calls its overrides.
    void Shutdown() { core_.Close(); }
    void PostFileEndMessage();
    void OnPresented() override {}

private:
    const int port_;
    const ErrorCodes& errors_;
    std::atomic<uint32_t> lastError_{0};
    std::atomic<int> volume_{kFullVolume};
    std::atomic<HWND> endWindow_{0};
    std::atomic<UINT> endMessage_{0};
    CorePlayer core_;  // last: its thread is joined before the rest goes
};

}  // namespace vpcore
