/*
 * Finds the G.711 sound listed in a program stream's stream map and registers it with FFmpeg as
 * audio streams. FindG711Streams only parses a byte buffer; AddG711Streams feeds it what the
 * format's I/O buffer holds and creates the streams whose ids are not there yet. The read position
 * is left alone, so the demuxer still gets the same bytes.
 */
#include "Players/Vidra/G711Streams.h"

#include <algorithm>

#include "Players/Vidra/FfmpegBinding.h"

namespace kvvidra {
namespace {

constexpr uint8_t kStreamMapId = 0xBC;
constexpr uint8_t kALawType = 0x90;
constexpr uint8_t kMuLawType = 0x91;
constexpr int kG711Rate = 8000;
// The demuxer names a stream by its whole start code.
constexpr int kStartCodeBase = 0x100;

int Word(const uint8_t* p) { return (p[0] << 8) | p[1]; }

bool IsAudioId(int id) { return id >= 0xC0 && id <= 0xDF; }

}  // namespace

std::vector<G711Stream> FindG711Streams(const uint8_t* data, std::size_t size) {
    std::vector<G711Stream> found;
    // Twelve bytes reach from the start code through the entries' length when there are no program
    // descriptors, so the fixed reads below stay inside the data.
    for (std::size_t i = 0; data != nullptr && i + 12 <= size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1 || data[i + 3] != kStreamMapId)
            continue;
        // Length, two flag bytes, the program's descriptors, then the entries' length.
        const std::size_t end = i + 6 + static_cast<std::size_t>(Word(data + i + 4));
        std::size_t at = i + 10 + static_cast<std::size_t>(Word(data + i + 8));
        if (end > size || at + 2 > end) return found;
        // With i = 0, a length of 18, no descriptors and an entries' length of 8, end is 24 and at
        // is 10, so entries are read from 12 up to 20. The clamp stops an overlong entries' length
        // at the map's end.
        const std::size_t entriesEnd = std::min(end, at + 2 + Word(data + at));
        for (at += 2; at + 4 <= entriesEnd; at += 4 + Word(data + at + 2)) {
            const uint8_t type = data[at];
            const int id = data[at + 1];
            if ((type == kALawType || type == kMuLawType) && IsAudioId(id))
                found.push_back({id, type == kALawType});
        }
        return found;
    }
    return found;
}

void AddG711Streams(AVFormatContext* format) {
    if (format == nullptr || format->pb == nullptr || format->pb->buffer == nullptr) return;
    const AVIOContext* io = format->pb;
    for (const G711Stream& sound :
         FindG711Streams(io->buffer, static_cast<std::size_t>(io->buf_end - io->buffer))) {
        bool known = false;
        for (unsigned i = 0; i < format->nb_streams; ++i)
            known = known || format->streams[i]->id == kStartCodeBase + sound.streamId;
        if (known) continue;
        AVStream* stream = Ff().avformat_new_stream(format, nullptr);
        if (stream == nullptr) return;
        stream->id = kStartCodeBase + sound.streamId;
        AVCodecParameters* parameters = stream->codecpar;
        parameters->codec_type = AVMEDIA_TYPE_AUDIO;
        parameters->codec_id = sound.aLaw ? AV_CODEC_ID_PCM_ALAW : AV_CODEC_ID_PCM_MULAW;
        parameters->sample_rate = kG711Rate;
        Ff().av_channel_layout_default(&parameters->ch_layout, 1);
    }
}

}  // namespace kvvidra
