/*
 * Turns a pattern specification into an MPEG program stream file. ffmpeg encodes its test source
 * to a temporary raw H.264 file beside the target, which is read back whole and deleted. PsMuxer
 * splits those bytes into access units and packs each with a time stamp, followed by a block of
 * generated tone when a sound type is set. The stream is built in memory and written at the end,
 * so earlier failures leave the target path untouched.
 */
#include "Testing/Platform/TestPattern.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "Testing/Platform/PsMuxer.h"
#include "Testing/Support/Program.h"

namespace kvtest {
namespace {

constexpr int kSoundRate = 8000;
constexpr double kToneHz = 1000.0;

}  // namespace

bool TestPattern::Make(const TestPatternSpec& spec, const std::string& path, std::string* error) {
    const std::string elementary = path + ".h264.tmp";
    const std::string source =
        "testsrc=size=" + std::to_string(spec.width) + "x" + std::to_string(spec.height) +
        ":rate=" + std::to_string(spec.frameRate) + (spec.filter.empty() ? "" : "," + spec.filter);
    // Access unit delimiters mark where each frame begins; no B-frames keeps PTS in order.
    const std::vector<std::string> argv = {spec.ffmpeg,    "-hide_banner",
                                           "-loglevel",    "error",
                                           "-nostdin",     "-y",
                                           "-f",           "lavfi",
                                           "-i",           source,
                                           "-t",           std::to_string(spec.seconds),
                                           "-c:v",         "libx264",
                                           "-preset",      "ultrafast",
                                           "-tune",        "zerolatency",
                                           "-g",           std::to_string(spec.keyInterval),
                                           "-bf",          "0",
                                           "-pix_fmt",     "yuv420p",
                                           "-x264-params", "aud=1",
                                           "-f",           "h264",
                                           elementary};
    std::string output;
    const int status = RunProgram(argv, &output);
    if (status != 0) {
        std::remove(elementary.c_str());
        *error = "ffmpeg failed (" + std::to_string(status) + "): " + output;
        return false;
    }
    std::ifstream in(elementary, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> stream((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    in.close();
    std::remove(elementary.c_str());

    const std::vector<std::vector<uint8_t>> units = PsMuxer::SplitAccessUnits(stream);
    if (units.empty()) {
        *error = "ffmpeg wrote no H.264 access unit";
        return false;
    }
    // Time stamps run on the 90 kHz clock: at 25 frames per second the step is 3600, so the first
    // frame gets 3600 and the second 7200.
    const int64_t interval = 90000 / spec.frameRate;
    PsMuxer muxer(spec.soundStreamType);
    std::vector<uint8_t> ps;
    // At 25 frames per second each frame carries 320 samples, which last 40 ms like the frame
    // itself.
    const int soundPerFrame = kSoundRate / spec.frameRate;
    std::vector<uint8_t> sound;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const int64_t pts = interval * static_cast<int64_t>(i + 1);
        muxer.Mux(units[i].data(), units[i].size(), pts, PsMuxer::IsKeyFrame(units[i]), &ps);
        if (spec.soundStreamType == 0) continue;
        sound.clear();
        for (int n = 0; n < soundPerFrame; ++n) {
            // Time counts from the start of the stream, not of the frame, so the sine keeps its
            // phase across packs. Eight samples make one period: n = 2 in the first frame gives t
            // = 0.00025 s, the peak of 16383.
            const double t = static_cast<double>(static_cast<int>(i) * soundPerFrame + n) / kSoundRate;
            const auto sample = static_cast<int16_t>(16383 * std::sin(2 * M_PI * kToneHz * t));
            sound.push_back(spec.soundStreamType == PsMuxer::kALawStreamType
                                ? PsMuxer::ALaw(sample)
                                : PsMuxer::MuLaw(sample));
        }
        muxer.MuxSound(sound.data(), sound.size(), pts, &ps);
    }

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ps.data()), static_cast<std::streamsize>(ps.size()));
    if (!out) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace kvtest
