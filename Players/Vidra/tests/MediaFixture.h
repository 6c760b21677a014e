#pragma once
// Test media made with the ffmpeg program, kept in the test build folder between runs, and the
// helpers the Vidra tests share.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Audio/SoundOutput.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"

namespace vidratest {

using Bytes = std::vector<uint8_t>;

using kvtest::RunProgram;
using kvtest::TempFolder;

// H.264 (4:2:0, a key picture every second, 25 pictures a second) in an .mp4 file, with AAC
// sound at 8 kHz when `sound`.
std::string Mp4(int width, int height, double seconds, bool sound);
// The same picture in an MPEG program stream.
std::string ProgramStream(int width, int height, double seconds);
// 160x120, red on the left half, blue on the right.
std::string TwoColours(double seconds);
// Sound alone.
std::string SoundOnly(double seconds);
// Sound alone (MPEG-1 layer 2, 128 kbit/s) in an MPEG program stream.
std::string SoundOnlyProgramStream(double seconds);
// The test platform's pattern (352x288, 25 pictures a second) with a 1 kHz tone in G.711
// beside it, as cameras send it: stream type 0x90 (A-law) or 0x91 (mu-law) in the stream map.
std::string G711ProgramStream(uint8_t soundStreamType, int seconds);

// The program folder (build/bin), found from the test's own executable in build/tests.
std::string ProgramFolder();
// The folder of the test's own executable.
std::string TestFolder();

// The time base of the file's video stream, in seconds.
double VideoTimeBase(const std::string& file);

// The pictures `ffmpeg -f rawvideo -pix_fmt yuv420p` makes of the file's video, one per entry.
std::vector<Bytes> ReferenceFrames(const std::string& file, int width, int height);
Bytes ReadFile(const std::string& path);

struct ProbedPicture {
    std::string codec;
    int width = 0;
    int height = 0;
};
// What ffprobe reads of a picture file; empty codec when it reads nothing.
ProbedPicture ProbePicture(const std::string& path);

// Waits on a condition with a generous deadline.
class Signal {
public:
    void Notify(const std::function<void()>& change = nullptr);
    // True when ready() held before the deadline.
    bool WaitFor(const std::function<bool()>& ready,
                 std::chrono::milliseconds deadline = std::chrono::seconds(20));

private:
    std::mutex lock_;
    std::condition_variable changed_;
};

// For a change that nothing signals: asks again and again, yielding, until the deadline.
bool PollUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds deadline = std::chrono::seconds(20));

// Collects the pictures of a player's decoded-frame callback.
struct FrameCollector {
    static void Callback(int port, unsigned char* data, int len, int width, int height, void* user);

    Signal signal;
    std::mutex lock;
    std::vector<Bytes> frames;  // guarded by lock
    int width = 0;              // guarded by lock
    int height = 0;             // guarded by lock

    size_t Count();
    bool WaitForCount(size_t count);
};

// A sound output that takes every byte at once and keeps the samples.
class SoundRecorder : public kvaudio::SoundOutput {
public:
    struct Heard {
        Signal signal;
        std::vector<int16_t> samples;  // guarded by signal
        int channels = 0;
        int rate = 0;
    };
    explicit SoundRecorder(Heard* heard) : heard_(heard) {}
    int Open(int channels, int bits, int rate) override {
        heard_->signal.Notify([&] {
            heard_->channels = channels;
            heard_->rate = bits == 16 ? rate : 0;
        });
        return 0;
    }
    int Write(const void* bytes, int length) override {
        const auto* samples = static_cast<const int16_t*>(bytes);
        heard_->signal.Notify(
            [&] { heard_->samples.insert(heard_->samples.end(), samples, samples + length / 2); });
        return length;
    }
    bool SetVolume(int) override { return true; }
    int GetVolume() const override { return 0; }
    bool SetFrequency(int) override { return true; }
    void Stop() override {}
    void Close() override {}
    int BufferBytes() const override { return 0; }

private:
    Heard* heard_;
};

}  // namespace vidratest
