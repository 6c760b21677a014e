/*
 * Makes the media the tests play, by running ffmpeg or the test pattern maker, and reads it back
 * for comparison. A file is made under a temporary name and renamed when complete, and a file
 * already in the media folder is used again, so its name has to tell apart whatever differs in its
 * content. The rest is waiting: Signal pairs a lock with a condition variable, and FrameCollector
 * uses it to let a test wait for pictures that a player delivers through a callback.
 */
#include "Players/Vidra/tests/MediaFixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Players/Vidra/Vidra.h"
#include "Testing/Platform/TestPattern.h"

namespace vidratest {
namespace {

// Runs once per test program: FFmpeg bound, and no sound card needed.
class VidraEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Set before Spoolet_Init, so that the variable is in place for whatever reads it from
        // then on.
        setenv("KV_AUDIO", "null", 1);
        // A fatal failure here makes GoogleTest skip the tests instead of running them unbound.
        ASSERT_EQ(Spoolet_Init(), 0);
    }
};

// Initialised before main, which registers the environment in time for the run. GoogleTest takes
// ownership of the object, so nothing here deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new VidraEnvironment);

std::string MediaFolder() {
    // Relative to the working directory, unlike TestFolder, which follows the executable.
    const std::string folder = std::filesystem::current_path().string() + "/media";
    std::filesystem::create_directories(folder);
    return folder;
}

// Stream formatting drops trailing zeros: 2.0 becomes "2" and 0.5 stays "0.5", where
// std::to_string would give "2.000000". The text goes into both file names and ffmpeg arguments.
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Makes `name` in the media folder with ffmpeg unless it is there; the file appears whole, so
// test programs running side by side never read a half-written one.
std::string Made(const std::string& name, std::vector<std::string> args) {
    const std::string path = MediaFolder() + "/" + name;
    // Only the name is compared. After a change to the arguments under the same name, the old file
    // is still returned until it is deleted.
    if (std::filesystem::exists(path)) return path;
    // The process id keeps programs running side by side off each other's partial file. The name
    // comes last so that the extension survives, from which ffmpeg picks the container when no -f
    // is given.
    const std::string partial = MediaFolder() + "/part" + std::to_string(getpid()) + "-" + name;
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-nostdin", "-y"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(partial);
    std::string output;
    // Thrown before the rename, so a failed run leaves nothing under the final name and the next
    // call tries again.
    if (RunProgram(argv, &output) != 0) throw std::runtime_error("ffmpeg failed: " + output);
    // Both names are in one folder, so the rename replaces the target in a single step even if
    // another process got there first.
    std::filesystem::rename(partial, path);
    return path;
}

// For 352, 288 and 2 the source reads testsrc2=s=352x288:r=25:d=2.
std::vector<std::string> VideoInput(int width, int height, double seconds) {
    return {"-f", "lavfi", "-i",
            "testsrc2=s=" + std::to_string(width) + "x" + std::to_string(height) +
                ":r=25:d=" + Number(seconds)};
}

const std::vector<std::string> kH264 = {"-c:v", "libx264", "-preset", "ultrafast", "-crf",
                                        "10",   "-g",      "25",      "-pix_fmt",  "yuv420p"};

}  // namespace

std::string Mp4(int width, int height, double seconds, bool sound) {
    std::vector<std::string> args = VideoInput(width, height, seconds);
    if (sound) {
        args.insert(args.end(), {"-f", "lavfi", "-i", "sine=f=440:r=8000:d=" + Number(seconds)});
    }
    // ffmpeg applies options to the next file named, so the codec options must follow both inputs.
    args.insert(args.end(), kH264.begin(), kH264.end());
    if (sound) args.insert(args.end(), {"-c:a", "aac"});
    const std::string name = "v" + std::to_string(width) + "x" + std::to_string(height) + "_" +
                             Number(seconds) + (sound ? "_aac" : "") + ".mp4";
    return Made(name, args);
}

std::string ProgramStream(int width, int height, double seconds) {
    std::vector<std::string> args = VideoInput(width, height, seconds);
    args.insert(args.end(), kH264.begin(), kH264.end());
    args.insert(args.end(), {"-f", "mpeg"});
    return Made(
        "v" + std::to_string(width) + "x" + std::to_string(height) + "_" + Number(seconds) + ".mpg",
        args);
}

std::string G711ProgramStream(uint8_t soundStreamType, int seconds) {
    char name[64];
    // Two seconds of type 0x90 give pattern_2s_g711_90.ps.
    std::snprintf(name, sizeof name, "pattern_%ds_g711_%02x.ps", seconds, soundStreamType);
    const std::string path = MediaFolder() + "/" + name;
    if (std::filesystem::exists(path)) return path;
    kvtest::TestPatternSpec spec;
    spec.seconds = seconds;
    spec.soundStreamType = soundStreamType;
    const std::string partial = MediaFolder() + "/part" + std::to_string(getpid()) + "-" + name;
    std::string error;
    if (!kvtest::TestPattern::Make(spec, partial, &error))
        throw std::runtime_error("the pattern failed: " + error);
    std::filesystem::rename(partial, path);
    return path;
}

std::string TwoColours(double seconds) {
    const std::string d = Number(seconds);
    // The stacked output carries no label, so ffmpeg maps it to the file without a -map option.
    return Made("two-colours_" + d + ".mp4",
                {"-filter_complex",
                 "color=red:s=80x120:r=25:d=" + d + "[a];color=blue:s=80x120:r=25:d=" + d +
                     "[b];[a][b]hstack",
                 "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
}

std::string SoundOnly(double seconds) {
    return Made("sound_" + Number(seconds) + ".mp4",
                {"-f", "lavfi", "-i", "sine=f=440:r=8000:d=" + Number(seconds), "-c:a", "aac"});
}

std::string SoundOnlyProgramStream(double seconds) {
    // MPEG-1 layer 2 has no 8 kHz rate, hence 48000 here and not the 8000 of the other tones.
    return Made("sound_" + Number(seconds) + ".mpg",
                {"-f", "lavfi", "-i", "sine=f=440:r=48000:d=" + Number(seconds), "-c:a", "mp2",
                 "-b:a", "128k", "-f", "mpeg"});
}

std::string TestFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

std::string ProgramFolder() {
    return (std::filesystem::path(TestFolder()).parent_path() / "bin").string();
}

std::vector<Bytes> ReferenceFrames(const std::string& file, int width, int height) {
    // The raw copy is named after the file without its folder, so files from different folders
    // need different names. Passthrough keeps ffmpeg from repeating or dropping pictures to even
    // out the rate.
    const std::string raw = Made(std::filesystem::path(file).filename().string() + ".yuv",
                                 {"-i", file, "-map", "0:v:0", "-fps_mode", "passthrough", "-f",
                                  "rawvideo", "-pix_fmt", "yuv420p"});
    const Bytes all = ReadFile(raw);
    // One full plane and two of half the width and height. For 352x288 that is 101376 + 2 * 25344
    // = 152064 bytes.
    const size_t frame = static_cast<size_t>(width * height + 2 * (width / 2) * (height / 2));
    std::vector<Bytes> frames;
    // A last piece shorter than a picture is left out, and an empty file gives an empty list.
    for (size_t at = 0; at + frame <= all.size(); at += frame) {
        frames.emplace_back(all.begin() + static_cast<ptrdiff_t>(at),
                            all.begin() + static_cast<ptrdiff_t>(at + frame));
    }
    return frames;
}

double VideoTimeBase(const std::string& file) {
    std::string output;
    if (RunProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                    "stream=time_base", "-of", "csv=p=0", file},
                   &output) != 0) {
        return 0;
    }
    int num = 0, den = 0;
    // ffprobe prints a fraction such as 1/12800. Text that does not parse, or a zero denominator,
    // gives 0, as a failed run does.
    return std::sscanf(output.c_str(), "%d/%d", &num, &den) == 2 && den != 0
               ? static_cast<double>(num) / den
               : 0;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty result, not an error.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ProbedPicture ProbePicture(const std::string& path) {
    std::string output;
    ProbedPicture picture;
    if (RunProgram({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name,width,height",
                    "-of", "csv=p=0", path},
                   &output) != 0) {
        return picture;
    }
    // One line such as mjpeg,352,288 is expected. A missing number reads as 0 through atoi.
    std::istringstream fields(output);
    std::string width, height;
    std::getline(fields, picture.codec, ',');
    std::getline(fields, width, ',');
    std::getline(fields, height);
    picture.width = std::atoi(width.c_str());
    picture.height = std::atoi(height.c_str());
    return picture;
}

void Signal::Notify(const std::function<void()>& change) {
    {
        // Taken even when there is no change to make: a waiter is then either still to check its
        // condition or already asleep, so the wake-up cannot fall between the two.
        std::lock_guard<std::mutex> guard(lock_);
        if (change) change();
    }
    changed_.notify_all();
}

bool Signal::WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds deadline) {
    std::unique_lock<std::mutex> guard(lock_);
    // ready runs with lock_ held, so it must not call Notify or WaitFor on the same signal. On
    // timeout the result is its last answer.
    return changed_.wait_for(guard, deadline, ready);
}

bool PollUntil(const std::function<bool()>& ready, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // Asked before the clock is looked at, so a condition that already holds succeeds even with a
    // zero deadline.
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

void FrameCollector::Callback(int, unsigned char* data, int len, int width, int height,
                              void* user) {
    auto* self = static_cast<FrameCollector*>(user);
    {
        std::lock_guard<std::mutex> guard(self->lock);
        self->frames.emplace_back(data, data + len);
        self->width = width;
        self->height = height;
    }
    // Called after the collector's own lock is released. WaitForCount takes the signal's lock and
    // then, through Count, this one; notifying while still holding it would take them in the
    // opposite order and could deadlock.
    self->signal.Notify();
}

size_t FrameCollector::Count() {
    std::lock_guard<std::mutex> guard(lock);
    return frames.size();
}

bool FrameCollector::WaitForCount(size_t count) {
    return signal.WaitFor([&] { return Count() >= count; });
}

}  // namespace vidratest
