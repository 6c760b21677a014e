/*
 * Interleaves the blocks queued on several streams into one MPEG-2 program stream. AddStream comes
 * first, since QueueBlock takes the index it returns; Multiplex then keeps taking the waiting
 * block with the lowest DTS and writes it as one pack. A pack holds its header, on key blocks the
 * system header and program stream map, then the payload. The public methods lock, and the private
 * ones rely on that. Failures stick in the BitWriter, so single Write results can go unchecked
 * until the end of a header.
 */
#include "Players/Mutra/Mux/MuxParam.h"

#include <algorithm>

#include "Players/Mutra/Mux/BitWriter.h"

namespace {

constexpr int kPrivateStream1 = 0xBD;
constexpr int kRateBound = 4000;
constexpr int kAudioBound = 63;
constexpr int kMapVersion = 1;
constexpr int kLanguageTag = 10;

// The ids that carry only a length after the start code.
bool HasShortHeader(int streamId) {
    switch (streamId) {
        case 0xB0:
        case 0xB1:
        case 0xBC:
        case 0xBE:
        case 0xBF:
        case 0xF2:
        case 0xF8:
        case 0xFF:
            return true;
        default:
            return false;
    }
}

// A private id keeps its sub-stream in the low byte: 0xBD80 gives 0xBD here and 0x80 from
// SubStreamId, while 0xE0 stays 0xE0 and has no sub-stream (-1).
int PesStreamId(const EsFormat& f) {
    return (f.streamId >> 8) == kPrivateStream1 ? kPrivateStream1 : f.streamId & 0xFF;
}

int SubStreamId(const EsFormat& f) {
    return (f.streamId >> 8) == kPrivateStream1 ? f.streamId & 0xFF : -1;
}

int SubStreamHeaderSize(int subStreamId) {
    if (subStreamId < 0) return 0;
    return (subStreamId >= 0x80 && subStreamId <= 0x8F) ? 4 : 1;
}

// Takes 40 bits, the 5 bytes counted per timestamp in headerLength. Write uses only the low bits
// of its value, so the shifted parts need no masks.
bool WriteTimeStamp(BitWriter& w, int prefix, int64_t value) {
    const uint64_t v = static_cast<uint64_t>(value);
    w.Write(4, static_cast<uint64_t>(prefix));
    w.Write(3, v >> 30);
    w.Write(1, 1);
    w.Write(15, v >> 15);
    w.Write(1, 1);
    w.Write(15, v);
    return w.Write(1, 1);
}

bool WritePesHeader(BitWriter& w, const EsFormat& format, int payloadSize, int64_t pts,
                    int64_t dts) {
    const int streamId = PesStreamId(format);
    const int subStreamId = SubStreamId(format);
    w.Write(24, 0x000001);
    w.Write(8, static_cast<uint64_t>(streamId));
    if (HasShortHeader(streamId)) return w.Write(16, static_cast<uint64_t>(payloadSize));

    int flags = 0;
    int headerLength = 0;
    // A value of 0 stands for no timestamp. Equal PTS and DTS collapse to the PTS alone for audio
    // and "mpgv", while other video writes both; a DTS without a PTS is refused.
    if (pts > 0) {
        const bool ptsOnly =
            dts == 0 || (dts == pts && (format.category != EsFormat::kVideo ||
                                        format.codec == MakeFourCc('m', 'p', 'g', 'v')));
        flags = ptsOnly ? 2 : 3;
        headerLength = ptsOnly ? 5 : 10;
    } else if (dts > 0) {
        return false;
    }
    const int subSize = SubStreamHeaderSize(subStreamId);
    // Counts the bytes after this field: 3 for flags and header length, then timestamps,
    // sub-stream header and payload. The largest piece gives 65500 + 4 + 10 + 3 = 65517, which
    // still fits 16 bits.
    w.Write(16, static_cast<uint64_t>(payloadSize + subSize + headerLength + 3));
    w.Write(2, 2);  // '10'
    w.Write(2, 0);  // PES_scrambling_control
    w.Write(4, 0);  // priority, alignment, copyright, original
    w.Write(2, static_cast<uint64_t>(flags));
    w.Write(6, 0);  // ESCR, ES_rate, DSM_trick_mode, additional_copy_info, CRC, extension
    w.Write(8, static_cast<uint64_t>(headerLength));
    if (flags >= 2) WriteTimeStamp(w, flags, pts);
    if (flags == 3) WriteTimeStamp(w, 1, dts);
    if (subStreamId >= 0) {
        w.Write(8, static_cast<uint64_t>(subStreamId));
        if (subSize == 4) w.Write(24, 0);
    }
    return !w.Failed();
}

// The MPEG-2 CRC-32: most significant bit first, starting from all ones, with no final inversion.
uint32_t Crc32(const uint32_t* table, const uint8_t* data, int length) {
    uint32_t crc = 0xFFFFFFFF;
    for (int i = 0; i < length; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

}  // namespace

MuxParam::MuxParam() { ResetMux(); }

void MuxParam::ResetMux() {
    std::lock_guard<std::mutex> guard(lock_);
    // Indices handed out earlier are void from here; numbering starts again at 1.
    streams_.clear();
    bitrate_ = 0;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int k = 0; k < 8; ++k) c = (c & 0x80000000) ? (c << 1) ^ 0x04C11DB7 : c << 1;
        crcTable_[i] = c;
    }
}

int MuxParam::AddStream(std::unique_ptr<EsFormat> format) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!format || static_cast<int>(streams_.size()) >= kMaxStreams) return -1;
    bitrate_ += format->bitrate + 1000;
    Stream stream;
    stream.index = static_cast<int>(streams_.size()) + 1;
    stream.format = std::move(format);
    streams_.push_back(std::move(stream));
    return streams_.back().index;
}

bool MuxParam::QueueBlock(int streamIndex, Block block) {
    std::lock_guard<std::mutex> guard(lock_);
    if (streamIndex < 1 || streamIndex > static_cast<int>(streams_.size())) return false;
    streams_[static_cast<size_t>(streamIndex - 1)].fifo.push_back(std::move(block));
    return true;
}

int MuxParam::Multiplex(Mode mode, uint8_t* out, int capacity) {
    std::lock_guard<std::mutex> guard(lock_);
    int written = 0;
    while (Stream* stream = NextStream()) {
        // The block leaves its queue before it is written, so one that fails cannot hold up the
        // next call; its partial bytes stay outside the returned count.
        Block block = std::move(stream->fifo.front());
        stream->fifo.pop_front();
        BitWriter w(out + written, capacity - written);
        if (!WriteBlock(mode, *stream, block, w)) break;
        written += w.Size();
    }
    return written;
}

MuxParam::Stream* MuxParam::NextStream() {
    Stream* next = nullptr;
    for (Stream& s : streams_) {
        // The strict comparison gives equal DTS values to the stream added first. Only queue
        // fronts are compared, so blocks within a stream keep their queued order.
        if (!s.fifo.empty() && (!next || s.fifo.front().dts < next->fifo.front().dts)) next = &s;
    }
    return next;
}

bool MuxParam::WriteBlock(Mode mode, const Stream& stream, const Block& block, BitWriter& w) const {
    if (!WritePackHeader(w, block.pts)) return false;
    if (block.key == 1 && !(WriteSystemHeader(w) && WriteProgramStreamMap(w))) return false;
    if (mode == Mode::kPassThrough)
        return w.WriteBytes(block.data.data(), static_cast<int>(block.data.size()));
    return PacketizeEs(w, *stream.format, block);
}

bool MuxParam::WritePackHeader(BitWriter& w, int64_t pts) const {
    // The fields take the low 33 bits, so a PTS under one second wraps near 2^33.
    const uint64_t scr = static_cast<uint64_t>(pts - kDtsDelay);
    w.Write(32, 0x000001BA);
    w.Write(2, 1);
    w.Write(3, scr >> 30);
    w.Write(1, 1);
    w.Write(15, scr >> 15);
    w.Write(1, 1);
    w.Write(15, scr);
    w.Write(1, 1);
    // The extension counts 27 MHz ticks below one 90 kHz tick (0..299); our clock
    // has no finer resolution than 90 kHz, so it is 0.
    w.Write(9, 0);
    w.Write(1, 1);
    // The mux rate counts units of 50 bytes (400 bits) per second, rounded up: one default stream
    // gives (1501000 + 399) / 400 = 3753.
    w.Write(22, static_cast<uint64_t>((bitrate_ + 399) / 400));
    w.Write(2, 3);
    w.Write(5, 0x1F);
    return w.Write(3, 0);
}

bool MuxParam::WriteSystemHeader(BitWriter& w) const {
    std::vector<int> ids;
    std::vector<const EsFormat*> formats;
    for (const Stream& s : streams_) {
        const int id = PesStreamId(*s.format);
        // Sub-streams of private stream 1 share one id, so only the first is listed and its buffer
        // size stands for them all.
        if (id == kPrivateStream1 && std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
        ids.push_back(id);
        formats.push_back(s.format.get());
    }
    w.Write(32, 0x000001BB);
    w.Write(16, 6 + 3 * ids.size());
    w.Write(1, 1);
    w.Write(22, kRateBound);
    w.Write(1, 1);
    w.Write(6, kAudioBound);
    w.Write(4, 0);  // fixed, CSPS, system_audio_lock, system_video_lock
    w.Write(1, 1);
    w.Write(5, 0);  // video_bound
    w.Write(1, 1);  // packet_rate_restriction_flag
    w.Write(7, 0x7F);
    for (size_t i = 0; i < ids.size(); ++i) {
        const bool video = formats[i]->category == EsFormat::kVideo;
        w.Write(8, static_cast<uint64_t>(ids[i]));
        w.Write(2, 3);
        w.Write(1, video ? 1 : 0);
        // The scale bit above picks the unit, 1024 bytes for video and 128 otherwise; 32768 bytes
        // of video become 32.
        w.Write(13, static_cast<uint64_t>(formats[i]->bufferSize / (video ? 1024 : 128)));
    }
    return !w.Failed();
}

bool MuxParam::WriteProgramStreamMap(BitWriter& w) const {
    const int start = w.Size();
    int esMapLength = 0;
    for (const Stream& s : streams_) esMapLength += s.format->language[0] != 0 ? 10 : 4;
    w.Write(32, 0x000001BC);
    // The 10 are 6 bytes of fields before the entries and the 4-byte CRC. One stream with a
    // language adds 4 + 6, which makes 20.
    w.Write(16, static_cast<uint64_t>(10 + esMapLength));
    w.Write(1, 1);  // current_next_indicator
    w.Write(2, 3);
    w.Write(5, kMapVersion);
    w.Write(7, 0x7F);
    w.Write(1, 1);
    w.Write(16, 0);  // program_stream_info_length
    w.Write(16, static_cast<uint64_t>(esMapLength));
    for (const Stream& s : streams_) {
        const EsFormat& f = *s.format;
        const bool language = f.language[0] != 0;
        w.Write(8, static_cast<uint64_t>(f.streamType));
        w.Write(8, static_cast<uint64_t>(PesStreamId(f)));
        w.Write(16, language ? 6 : 0);
        if (language) {
            w.Write(8, kLanguageTag);
            w.Write(8, 4);
            for (char c : f.language) w.Write(8, static_cast<uint8_t>(c));
            w.Write(8, 0);  // audio_type
        }
    }
    if (w.Failed()) return false;
    // The checksum runs from the map's start code through its last entry, so it can only be
    // computed once they are in the buffer. The headers before the map end on whole bytes, which
    // makes start exact.
    return w.Write(32, Crc32(crcTable_, w.Buffer() + start, w.Size() - start));
}

bool MuxParam::PacketizeEs(BitWriter& w, const EsFormat& format, const Block& block) const {
    int64_t pts = std::max<int64_t>(block.pts, 0);
    int64_t dts = std::max<int64_t>(block.dts, 0);
    const int total = static_cast<int>(block.data.size());
    for (int offset = 0; offset < total;) {
        const int piece = std::min(kPesPayloadLimit, total - offset);
        if (!WritePesHeader(w, format, piece, pts, dts)) return false;
        if (!w.WriteBytes(block.data.data() + offset, piece)) return false;
        offset += piece;
        // Only a block's first packet carries its timestamps: 100000 bytes become packets of 65500
        // and 34500, the second without any.
        pts = 0;
        dts = 0;
    }
    return true;
}
