/*
 * Turns the core player's yes-or-no results into the vendors' way of failing: an operation returns
 * false and leaves a code from the port's error table as its last error. Pointers and the
 * file-or-stream state are tested before the work goes to core_, so that a refusal by the core can
 * be put down to one remaining cause. Nothing here resets the last error on success. The core
 * calls back into the port as its sink, and a derived port can pass a file's end on as a window
 * message.
 */
#include "Platform/VendorPlayers/Core/StandInPort.h"

#include <cmath>

#include "Platform/Ui/WindowHandle.h"
#include "Platform/VendorPlayers/Core/BmpFile.h"

namespace vpcore {

// Keeps a reference to errors, so the table must outlive the port, as the static one in Hh5Port
// does.
StandInPort::StandInPort(long port, const ErrorCodes& errors)
    : port_(static_cast<int>(port)), errors_(errors), core_(*this) {}

StandInPort::~StandInPort() { core_.Close(); }

// Returns false so that "core call || Fail(code)" sets the code only when the left side failed.
bool StandInPort::Fail(uint32_t error) {
    lastError_ = error;
    return false;
}

bool StandInPort::OpenFile(const char* path) {
    if (path == nullptr) return Fail(errors_.parameter);
    return core_.OpenFile(path) || Fail(errors_.open);
}

// IsFile keeps the two kinds of closing apart: a port with a stream open is refused here, as
// CloseStream refuses one with a file.
bool StandInPort::CloseFile() {
    if (!core_.IsFile()) return Fail(errors_.order);
    core_.Close();
    return true;
}

bool StandInPort::OpenStream(size_t bufferBytes) {
    return core_.OpenStream(bufferBytes) || Fail(errors_.parameter);
}

bool StandInPort::CloseStream() {
    if (!core_.IsOpen() || core_.IsFile()) return Fail(errors_.order);
    core_.Close();
    return true;
}

bool StandInPort::Input(const void* data, size_t length) {
    if (data == nullptr || length == 0) return Fail(errors_.parameter);
    switch (core_.Push(data, length)) {
        case CorePlayer::PushResult::kAccepted:
            return true;
        case CorePlayer::PushResult::kFull:
            return Fail(errors_.bufferFull);
        case CorePlayer::PushResult::kVideoOutputFailed:
            return Fail(errors_.videoOutput);
        case CorePlayer::PushResult::kUnreadable:
            return Fail(errors_.open);
        // Falls to the order error after the switch.
        case CorePlayer::PushResult::kNotOpen:
            break;
    }
    return Fail(errors_.order);
}

bool StandInPort::Play(HWND window) { return core_.Play(window) || Fail(errors_.order); }

bool StandInPort::Stop() { return core_.Stop() || Fail(errors_.order); }

bool StandInPort::Pause(bool pause) { return core_.Pause(pause) || Fail(errors_.order); }

// Steps from the current speed: two calls from 1 ask for 2, then 4.
bool StandInPort::Fast() { return SetSpeed(core_.Speed() * 2); }

bool StandInPort::Slow() { return SetSpeed(core_.Speed() / 2); }

bool StandInPort::SetSpeed(double factor) {
    // Tested first, so that what the core refuses afterwards is put down to the factor.
    if (!core_.IsOpen()) return Fail(errors_.order);
    return core_.SetSpeed(factor) || Fail(errors_.parameter);
}

bool StandInPort::Seek(double fraction) {
    if (!core_.IsFile()) return Fail(errors_.order);
    return core_.Seek(fraction) || Fail(errors_.parameter);
}

bool StandInPort::PictureSize(int* width, int* height) {
    if (width == nullptr || height == nullptr) return Fail(errors_.parameter);
    return core_.PictureSize(width, height) || Fail(errors_.order);
}

bool StandInPort::Bmp(std::vector<uint8_t>& bmp) {
    return core_.CaptureBmp(bmp) || Fail(errors_.order);
}

bool StandInPort::CaptureToFile(const char* path) {
    if (path == nullptr) return Fail(errors_.parameter);
    std::vector<uint8_t> bmp;
    // Bmp has set the order error already.
    if (!Bmp(bmp)) return false;
    return WriteFileBytes(path, bmp) || Fail(errors_.open);
}

bool StandInPort::StartRecord(const char* path) {
    if (path == nullptr) return Fail(errors_.parameter);
    if (!core_.IsOpen()) return Fail(errors_.order);
    return core_.StartRecord(path) || Fail(errors_.open);
}

bool StandInPort::PlaySound() { return core_.PlaySound() || Fail(errors_.order); }

void StandInPort::SetVolume(int volume) {
    // 70000 is kept as 65535 and reaches the core as 1.0; -5 becomes 0.
    volume_ = volume < 0 ? 0 : (volume > kFullVolume ? kFullVolume : volume);
    core_.SetVolume(static_cast<double>(volume_) / kFullVolume);
}

void StandInPort::SetFileEndMessage(HWND window, UINT message) {
    endWindow_ = window;
    endMessage_ = message;
}

int StandInPort::FrameRate() const { return static_cast<int>(std::lround(core_.DisplayRate())); }

void StandInPort::PostFileEndMessage() {
    // Read once, so that the window tested is the window posted to even if SetFileEndMessage
    // changes it meanwhile. The port number in wParam lets one window serve several ports.
    const HWND window = endWindow_;
    if (window != 0) PostMessage(window, endMessage_, static_cast<WPARAM>(port_), 0);
}

}  // namespace vpcore
