#pragma once
// Test streams for the vendor players, made with the ffmpeg program at test time and kept in
// the test's working folder ("media/") between runs, and the vendor wrappings built around
// them: the 40-byte "IMKH" head and "DHAV" frames.
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

using Bytes = std::vector<uint8_t>;

struct Clip {
    std::string colour = "blue";  // an ffmpeg colour name, or "testsrc" for the test pattern
    int width = 160;
    int height = 120;
    double seconds = 1.0;
    bool sound = false;  // MPEG-1 layer 2 at 16 kHz, for the containers that carry it
    // Grain over the colour: every picture costs bytes, as a camera's do, and the colour stays.
    bool grain = false;
};

// H.264 (4:2:0, 25 pictures a second, a key picture every 25, no B pictures, an access unit
// delimiter in front of every picture), raw or in a container.
std::string H264File(const Clip& clip);
std::string ProgramStreamFile(const Clip& clip);
std::string TransportStreamFile(const Clip& clip);

// The 40-byte "IMKH" head in front of a program stream for the PlayCtrl player.
Bytes ImkhHead();
// The elementary stream cut into access units, each in one "DHAV" frame with its tail.
Bytes DhavFrames(const Bytes& h264);
// The same frames with a sound frame between the pictures, which players skip.
Bytes DhavFramesWithSound(const Bytes& h264);

// Bytes of 0x80 and over, the same on every call: no start code of any format hides in them.
Bytes Junk(size_t n);

Bytes ReadFile(const std::string& path);
void WriteFile(const std::string& path, const Bytes& bytes);
std::vector<Bytes> Split(const Bytes& bytes, size_t piece);
Bytes Join(const Bytes& a, const Bytes& b);

// The pictures ffmpeg decodes from the file, planar 4:2:0, one an entry.
std::vector<Bytes> ReferencePictures(const std::string& path, int width, int height);

// The mean of a plane of a packed 4:2:0 picture: 0 luma, 1 the first chroma plane, 2 the second.
double PlaneMean(const Bytes& picture, int width, int height, int plane);

}  // namespace standin
