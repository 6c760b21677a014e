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

}  // namespace vidratest
