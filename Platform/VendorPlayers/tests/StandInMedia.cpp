/*
 * Makes test clips by running ffmpeg, wraps their bytes in vendor framing and decodes reference
 * pictures to compare with. A clip is kept in "media" under the working folder, and its name,
 * built from the kind and all the clip's fields, is the cache key. A file that exists is used as
 * it is, so changed encoder options take effect only once the old files are deleted. The framing
 * helpers rely on the encoder settings in Make, above all on the access unit delimiters.
 */
#include "Platform/VendorPlayers/tests/StandInMedia.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Testing/Support/Program.h"

namespace standin {
namespace {

// Used for file names and ffmpeg arguments alike: %g writes 1.0 as "1" and 0.5 as "0.5", without
// the trailing zeros of std::to_string.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The silent 160x120 test pattern of one second as "ps" becomes "ps-testsrc-160x120-1", and with
// sound "ps-testsrc-160x120-1-s". A new Clip field that changes the output must be added here, or
// Make will return a file made for other settings.
std::string Name(const Clip& clip, const std::string& kind) {
    return kind + "-" + clip.colour + (clip.grain ? "-grain" : "") + "-" +
           std::to_string(clip.width) + "x" + std::to_string(clip.height) + "-" +
           Number(clip.seconds) + (clip.sound ? "-s" : "");
}

// Makes the file with ffmpeg unless it is there; it appears whole, so parallel test programs
// never read half a file.
std::string Make(const Clip& clip, const std::string& kind, const std::string& extension,
                 const std::vector<std::string>& output) {
    const std::filesystem::path folder = std::filesystem::current_path() / "media";
    const std::string path = (folder / (Name(clip, kind) + extension)).string();
    if (std::filesystem::exists(path)) return path;
    std::filesystem::create_directories(folder);
    // The process number keeps two programs that make the same clip from writing into one file.
    // Both then rename onto the same path, and the later one replaces an equivalent clip.
    const std::string partial = path + "." + std::to_string(getpid()) + extension;
    const std::string size = std::to_string(clip.width) + "x" + std::to_string(clip.height);
    // Both sources run at 25 pictures a second. Grain applies to plain colours alone, and allf=t
    // makes it change from picture to picture.
    const std::string source = clip.colour == "testsrc"
                                   ? "testsrc=s=" + size + ":r=25:d=" + Number(clip.seconds)
                                   : "color=c=" + clip.colour + ":s=" + size +
                                         ":r=25:d=" + Number(clip.seconds) +
                                         (clip.grain ? ",noise=alls=12:allf=t" : "");
    std::vector<std::string> args = {"ffmpeg", "-v",    "error", "-nostdin", "-y",
                                     "-f",     "lavfi", "-i",    source};
    // The sound is a second input, so it has to come before the output options: ffmpeg applies
    // options to the file that follows them.
    if (clip.sound) {
        args.insert(args.end(),
                    {"-f", "lavfi", "-i", "sine=f=1000:r=16000:d=" + Number(clip.seconds), "-c:a",
                     "mp2", "-b:a", "64k"});
    }
    // Without B pictures the decoding order is also the display order. The aud=1 setting writes
    // the delimiters that AccessUnits cuts at; without it no DHAV frames would come out.
    args.insert(args.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-g", "25",
                             "-pix_fmt", "yuv420p", "-x264-params", "aud=1"});
    args.insert(args.end(), output.begin(), output.end());
    args.push_back(partial);
    const kvtest::ProgramResult result = kvtest::RunProgram(args);
    // After a failure the final name does not exist, so the next call tries again instead of using
    // a broken clip.
    if (result.exitCode != 0) throw std::runtime_error("ffmpeg failed: " + result.output);
    std::filesystem::rename(partial, path);
    return path;
}

// Low byte first: 0x1234 is stored as 34 12. The buffer must already reach past the position, as
// nothing is checked or grown.
void Put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, static_cast<uint16_t>(v));
    Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// The head takes 40 bytes for type 0xFD, 32 for 0xFC and 24 for the rest. The tail repeats the
// length of the whole frame, itself included: 100 bytes of payload in a 0xFC frame give 32 + 100 +
// 8 = 140.
Bytes DhavFrame(uint8_t type, uint16_t stamp, const uint8_t* payload, size_t length) {
    Bytes frame(type == 0xFD ? 40 : type == 0xFC ? 32 : 24, 0);
    frame[0] = 'D', frame[1] = 'H', frame[2] = 'A', frame[3] = 'V';
    frame[4] = type;
    Put16(frame, 20, stamp);
    frame.insert(frame.end(), payload, payload + length);
    Bytes tail = {'d', 'h', 'a', 'v', 0, 0, 0, 0};
    Put32(tail, 4, static_cast<uint32_t>(frame.size() + tail.size()));
    frame.insert(frame.end(), tail.begin(), tail.end());
    return frame;
}

// Access units start at their delimiter, 00 00 00 01 09.
std::vector<std::pair<size_t, size_t>> AccessUnits(const Bytes& es) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 4 < es.size(); ++i) {
        // The low five bits of the byte after the start code are the H.264 NAL unit type, and 9 is
        // the access unit delimiter.
        if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 0 && es[i + 3] == 1 &&
            (es[i + 4] & 0x1F) == 9)
            starts.push_back(i);
    }
    // Each unit runs to the next delimiter and the last one to the end of the data. Bytes before
    // the first delimiter belong to no unit and are left out.
    std::vector<std::pair<size_t, size_t>> units;
    for (size_t k = 0; k < starts.size(); ++k)
        units.emplace_back(starts[k], (k + 1 < starts.size() ? starts[k + 1] : es.size()));
    return units;
}

// Looks for an IDR slice, NAL unit type 5, as in 0x65 & 0x1F. The three-byte start code also
// matches inside the four-byte one.
bool IsKey(const Bytes& es, size_t begin, size_t end) {
    for (size_t i = begin; i + 3 < end; ++i) {
        if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1 && (es[i + 3] & 0x1F) == 5) return true;
    }
    return false;
}

Bytes Dhav(const Bytes& h264, bool withSound) {
    Bytes out;
    uint16_t stamp = 0;
    // Only the first byte is 0x55; the other 63 are zero.
    const uint8_t sound[64] = {0x55};
    for (const auto& [begin, end] : AccessUnits(h264)) {
        const Bytes frame =
            DhavFrame(IsKey(h264, begin, end) ? 0xFD : 0xFC, stamp, &h264[begin], end - begin);
        out.insert(out.end(), frame.begin(), frame.end());
        if (withSound) {
            const Bytes noise = DhavFrame(0xF0, stamp, sound, sizeof sound);
            out.insert(out.end(), noise.begin(), noise.end());
        }
        // One picture lasts 1000 / 25 = 40 milliseconds. The 16-bit stamp wraps to a small value
        // after 65535.
        stamp = static_cast<uint16_t>(stamp + 40);
    }
    return out;
}

}  // namespace

std::string H264File(const Clip& clip) {
    // A raw H.264 stream cannot carry sound, so the flag is cleared; a clip with and without sound
    // then shares one cached file.
    Clip silent = clip;
    silent.sound = false;
    return Make(silent, "es", ".h264", {"-f", "h264"});
}

std::string ProgramStreamFile(const Clip& clip) { return Make(clip, "ps", ".mpg", {"-f", "mpeg"}); }

std::string TransportStreamFile(const Clip& clip) {
    return Make(clip, "ts", ".ts", {"-f", "mpegts"});
}

Bytes ImkhHead() {
    Bytes head(40, 0);
    head[0] = 'I', head[1] = 'M', head[2] = 'K', head[3] = 'H';
    // The values 4 to 39 contain no zero, so no start code can arise inside the head.
    for (size_t i = 4; i < head.size(); ++i) head[i] = static_cast<uint8_t>(i);
    return head;
}

Bytes DhavFrames(const Bytes& h264) { return Dhav(h264, false); }
Bytes DhavFramesWithSound(const Bytes& h264) { return Dhav(h264, true); }

Bytes Junk(size_t n) {
    Bytes bytes(n);
    // The shift binds tighter than the |, so each byte is the top byte of the generator with its
    // high bit set. That rules out 0, 1, the sync byte 0x47 and the letters of the vendor marks.
    uint32_t seed = 2024;
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(0x80 | (seed = seed * 1103515245 + 12345) >> 24);
    return bytes;
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty result, not an error.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<Bytes> Split(const Bytes& bytes, size_t piece) {
    std::vector<Bytes> pieces;
    // The last piece may be shorter, and empty input gives no pieces. The piece size must not be
    // zero, or the loop would never advance.
    for (size_t at = 0; at < bytes.size(); at += piece)
        pieces.emplace_back(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + piece));
    return pieces;
}

Bytes Join(const Bytes& a, const Bytes& b) {
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

std::vector<Bytes> ReferencePictures(const std::string& path, int width, int height) {
    const std::string out = path + "." + std::to_string(getpid()) + ".yuv";
    const kvtest::ProgramResult result =
        kvtest::RunProgram({"ffmpeg", "-v", "error", "-nostdin", "-y", "-i", path, "-f", "rawvideo",
                            "-pix_fmt", "yuv420p", out});
    if (result.exitCode != 0) throw std::runtime_error("ffmpeg failed: " + result.output);
    const Bytes all = ReadFile(out);
    std::filesystem::remove(out);
    // Full-size luma plus two quarter-size chroma planes: 160 x 120 x 3 / 2 = 28800 bytes a
    // picture.
    const size_t size = static_cast<size_t>(width) * height * 3 / 2;
    return Split(all, size);
}

double PlaneMean(const Bytes& picture, int width, int height, int plane) {
    const size_t luma = static_cast<size_t>(width) * height;
    const size_t chroma = static_cast<size_t>(width / 2) * (height / 2);
    // For 160x120 luma takes 19200 bytes and each chroma plane 4800, so plane 2 begins at 24000.
    const size_t begin = plane == 0 ? 0 : luma + (plane - 1) * chroma;
    const size_t count = plane == 0 ? luma : chroma;
    // A picture too short for the plane gives -1, which no mean of bytes can be.
    if (picture.size() < begin + count || count == 0) return -1;
    double sum = 0;
    for (size_t i = begin; i < begin + count; ++i) sum += picture[i];
    return sum / static_cast<double>(count);
}

}  // namespace standin
