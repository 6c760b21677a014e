/*
 * Loads a WAVE file into memory and walks its RIFF chunks for the format and the samples.
 * ReadWaveFile checks the size and reads the bytes, and ParseWave does the rest. The format chunk
 * must come before the data chunk, and the first data chunk ends the walk. The caller's sound is
 * written only on success, so a refused file leaves it as it was.
 */
#include "Platform/Audio/WaveFile.h"

#include <fstream>

namespace kvaudio {
namespace {

uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t ReadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr uint16_t kFormatPcm = 1;

}  // namespace

bool ParseWave(const std::vector<uint8_t>& bytes, WaveSound& sound) {
    if (bytes.size() < 12) return false;
    const uint8_t* data = bytes.data();
    if (std::string(reinterpret_cast<const char*>(data), 4) != "RIFF" ||
        std::string(reinterpret_cast<const char*>(data + 8), 4) != "WAVE") {
        return false;
    }
    WaveSound out;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(reinterpret_cast<const char*>(data + at), 4);
        const size_t length = ReadLe32(data + at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap, whereas
        // body + length could where size_t has 32 bits.
        if (length > bytes.size() - body) return false;
        if (id == "fmt ") {
            // The last field read below, the sample width, ends 16 bytes into the chunk.
            if (length < 16) return false;
            if (ReadLe16(data + body) != kFormatPcm) return false;
            out.channels = ReadLe16(data + body + 2);
            out.sampleRate = static_cast<int>(ReadLe32(data + body + 4));
            out.bitsPerSample = ReadLe16(data + body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return false;
            out.samples.assign(data + body, data + body + length);
            break;
        }
        // Chunks are padded to an even length.
        at = body + length + (length & 1);
    }
    if (!haveFormat || out.samples.empty()) return false;
    if (out.bitsPerSample != 16 || out.channels < 1 || out.channels > 2) return false;
    if (out.sampleRate < 8000 || out.sampleRate > 192000) return false;
    // Keeps whole frames only: 16-bit stereo has 4 bytes a frame, so 4003 bytes become 4000.
    out.samples.resize(out.samples.size() - out.samples.size() % (2 * out.channels));
    if (out.samples.empty()) return false;
    sound = std::move(out);
    return true;
}

bool ReadWaveFile(const std::string& path, WaveSound& sound) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1, which is refused here before the cast to an unsigned size.
    if (size <= 0 || static_cast<size_t>(size) > kMaxWaveFileBytes) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    return ParseWave(bytes, sound);
}

}  // namespace kvaudio
