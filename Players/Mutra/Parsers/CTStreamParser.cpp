#include "Players/Mutra/Parsers/CTStreamParser.h"

#include <algorithm>

#include "Players/Mutra/Bytes/ByteReader.h"
#include "Players/Mutra/Bytes/H264Nal.h"
#include "Players/Mutra/Mux/PsOutput.h"

namespace {

constexpr int kPacketSize = 188;
constexpr int kPatPid = 0;
constexpr uint8_t kH264StreamType = 0x1B;
constexpr int kPesHeaderSize = 9;  // through PES_header_data_length
constexpr int kMaxPesLength = 0xFFFF;
// An open-length PES grows up to what, with the headers and the lengths of its
// pieces, still fits the multiplexer's buffer.
constexpr size_t kOpenPesLimit = PsOutput::kBufferSize - 0x1000;

constexpr int kClassKey = 0;
constexpr int kClassOther = 1;
constexpr int kClassUnknown = 2;

// Key (parameter sets before any other NAL unit), other, or unknown (no 4-byte start code).
int ClassifyTsPes(const uint8_t* pes, size_t length) {
    const size_t h = kPesHeaderSize + static_cast<size_t>(pes[8]);
    if (length < h + 4 || !IsStartCode4(pes + h)) return kClassUnknown;
    const uint8_t* p = pes + h;
    const size_t n = length - h;
    bool sps = false;
    bool pps = false;
    for (size_t i = 0; n - i > 4;) {
        if (!IsStartCode4(p + i)) {
            ++i;
            continue;
        }
        const int type = NalType(p[i + 4]);
        if (type == kNalSps) {
            if (pps) return kClassKey;
            sps = true;
        } else if (type == kNalPps) {
            if (sps) return kClassKey;
            pps = true;
        } else if (type != kNalAccessUnitDelimiter && !sps && !pps) {
            // A transport stream must open each access unit with a delimiter; it says
            // nothing about the frame, so it is passed over.
            return kClassOther;
        }
        i += 5;
    }
    return kClassKey;
}

// The PES as one or more PES packets whose big-endian lengths match their bytes: an
// open-length or oversized PES is split, the pieces after the first with a header
// of their own without time stamps.
std::vector<uint8_t> NormalisePes(const std::vector<uint8_t>& pes) {
    const size_t h = kPesHeaderSize + static_cast<size_t>(pes[8]);
    std::vector<uint8_t> out;
    out.reserve(pes.size() + (pes.size() / kMaxPesLength + 1) * kPesHeaderSize);
    size_t offset = h;
    bool first = true;
    do {
        const size_t headerSize = first ? h : kPesHeaderSize;
        const size_t piece = std::min(pes.size() - offset, kMaxPesLength - (headerSize - 6));
        const size_t start = out.size();
        if (first) {
            out.insert(out.end(), pes.begin(), pes.begin() + static_cast<ptrdiff_t>(h));
        } else {
            const uint8_t header[kPesHeaderSize] = {0, 0, 1, pes[3], 0, 0, 0x80, 0, 0};
            out.insert(out.end(), header, header + kPesHeaderSize);
        }
        WriteBe16(out.data() + start + 4, static_cast<int>(headerSize - 6 + piece));
        out.insert(out.end(), pes.begin() + static_cast<ptrdiff_t>(offset),
                   pes.begin() + static_cast<ptrdiff_t>(offset + piece));
        offset += piece;
        first = false;
    } while (offset < pes.size());
    return out;
}

}  // namespace

CTStreamParser::CTStreamParser() : CStreamParser(true) {}

CTStreamParser::~CTStreamParser() { StopWorkers(); }

void CTStreamParser::ParseChunk(InputChunk& chunk) {
    const size_t length = chunk.data.size();
    for (size_t offset = 0; offset + kPacketSize <= length; offset += kPacketSize)
        OnPacket(chunk.data.data() + offset);
}

void CTStreamParser::OnPacket(const uint8_t* packet) {
    const int pid = (packet[1] & 0x1F) << 8 | packet[2];
    const bool used = pid == kPatPid || (tableState_ == 1 && pid == pmtPid_) ||
                      (tableState_ == 2 && pid == videoPid_);
    if (!used) return;
    const int control = (packet[3] >> 4) & 3;
    const uint8_t* payload = packet + 4;
    int length = kPacketSize - 4;
    if (control == 3) {
        const int adaptation = packet[4];
        if (adaptation > kPacketSize - 5) return;
        payload = packet + 5 + adaptation;
        length = kPacketSize - 5 - adaptation;
    } else if (control != 1) {
        length = 0;
    }
    // A packet without payload (a PCR carrier, say) is passed over; the packets
    // behind it in the chunk still count.
    if (length == 0) return;

    if (pid == kPatPid) {
        ReadProgramAssociation(payload, length);
    } else if (tableState_ == 1 && pid == pmtPid_) {
        ReadProgramMap(payload, length);
    } else {
        OnVideoPayload(payload, length);
    }
}

void CTStreamParser::ReadProgramAssociation(const uint8_t* payload, int length) {
    const int pointer = payload[0];
    const uint8_t* s = payload + 1 + pointer;
    const int n = length - 1 - pointer;
    if (n < 8) return;
    const int end = std::min(3 + (ReadBe16(s + 1) & 0x0FFF) - 4, n);  // the CRC stays out
    bool found = false;
    for (int e = 8; e + 4 <= end; e += 4) {
        if (ReadBe16(s + e) != 0) {
            pmtPid_ = static_cast<uint16_t>(ReadBe16(s + e + 2) & 0x1FFF);
            found = true;
        }
    }
    // Video waits for the program map that follows a new association table.
    if (found) tableState_ = 1;
}

void CTStreamParser::ReadProgramMap(const uint8_t* payload, int length) {
    const int pointer = payload[0];
    const uint8_t* s = payload + 1 + pointer;
    const int n = length - 1 - pointer;
    if (n < 12) return;
    const int end = std::min(3 + (ReadBe16(s + 1) & 0x0FFF) - 4, n);
    for (int e = 12 + (ReadBe16(s + 10) & 0x0FFF); e + 5 <= end;
         e += 5 + (ReadBe16(s + e + 3) & 0x0FFF)) {
        if (s[e] == kH264StreamType) {
            videoPid_ = static_cast<uint16_t>(ReadBe16(s + e + 1) & 0x1FFF);
            tableState_ = 2;
            return;
        }
    }
}

void CTStreamParser::OnVideoPayload(const uint8_t* payload, int length) {
    if (HasStartCode(payload, length, 0xE0)) {
        FlushPes();
        if (length < 6) return;
        const int declared = ReadBe16(payload + 4);
        pesOpen_ = true;
        pesOpenLength_ = declared == 0;
        pesCapacity_ = pesOpenLength_ ? kOpenPesLimit : static_cast<size_t>(declared) + 6;
        pes_.reserve(std::min(pesCapacity_, static_cast<size_t>(0x10000)));
    }
    if (!pesOpen_) return;
    Append(payload, length);
    // A PES of known length is handed on once it is whole, not held for the next one.
    if (!pesOpenLength_ && pes_.size() == pesCapacity_) FlushPes();
}

void CTStreamParser::Append(const uint8_t* data, int length) {
    const size_t room = pesCapacity_ - pes_.size();
    pes_.insert(pes_.end(), data, data + std::min(room, static_cast<size_t>(length)));
}

void CTStreamParser::FlushPes() {
    std::vector<uint8_t> pes;
    pes.swap(pes_);
    const bool wasOpen = pesOpen_;
    pesOpen_ = false;
    pesOpenLength_ = false;
    pesCapacity_ = 0;
    // A PES shorter than its own header cannot be handed on.
    if (!wasOpen || pes.size() < kPesHeaderSize ||
        pes.size() < kPesHeaderSize + static_cast<size_t>(pes[8]))
        return;
    EsFrame frame;
    frame.kind = ClassifyTsPes(pes.data(), pes.size());
    frame.data = NormalisePes(pes);
    EmitFrame(frame);
}

void CTStreamParser::OutputFrame(EsFrame& frame) {
    const uint8_t* data = frame.data.data();
    const int length = static_cast<int>(frame.data.size());
    if (frame.kind != kClassKey) {
        Deliver(data, length);
        return;
    }
    const int count = Output().MuxPes(data, length);
    if (count > 0) Deliver(Output().Data(), count);
}
