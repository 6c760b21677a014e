// libFuzzer target for the TCP stream reassembler.
// First byte even: the input describes packets that a sender frames, and the cuts of the
// stream into reads; every packet must come out unchanged, in order, and nothing else.
// First byte odd: the rest is any bytes, cut into reads; nothing may crash or overrun.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Rtp/RtpPacket.h"
#include "Transport/Flumen/RtpStreamAssembler.h"

namespace {

constexpr size_t kMaxPackets = 64;

std::function<void(const RtpPacket&)> g_sink;
volatile uint8_t g_touched;

// One reassembler for all inputs: its megabyte buffer, allocated afresh per input, would cost
// more than the input itself.
RtpStreamAssembler& Assembler() {
    static RtpStreamAssembler assembler([](const RtpPacket& p) { g_sink(p); });
    return assembler;
}

// Leaves the reassembler as new: more than its buffer holds drops everything (the bytes are
// not read).
void Flush() {
    static const char kAny = 0;
    Assembler().Push(&kAny, static_cast<int>(RtpStreamAssembler::kBufferSize + 1));
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// A packet the RTP reader accepts, of a length a sender may frame (12 to 1560 bytes).
std::string MakePacket(Reader& in) {
    const size_t span = RtpStreamAssembler::kPacketBufferSize - RtpStreamAssembler::kMinPacket + 1;
    const size_t high = in.Byte();
    const size_t low = in.Byte();
    const size_t length = RtpStreamAssembler::kMinPacket + ((high << 8) | low) % span;
    std::string packet(length, '\0');
    for (char& c : packet) c = static_cast<char>(in.Byte());
    packet[0] = static_cast<char>(0x80 | (packet[0] & 0x3f));
    RtpPacket parsed;
    if (parsed.Parse(reinterpret_cast<const uint8_t*>(packet.data()), length) ==
        RtpParseResult::kOk) {
        return packet;
    }
    packet[0] = '\x80';        // no padding, extension or CSRCs
    packet[1] &= '\x7f';       // nor what reads as an RTCP report
    return packet;
}

// The packet as it lies in the reader's buffer: header, payload and padding end to end.
std::string Bytes(const RtpPacket& p) {
    size_t header = RtpPacket::kFixedHeaderSize + 4u * static_cast<size_t>(p.GetCsrcCount());
    if (p.HasExtension()) header += 4 + 4 * p.GetExtensionWords();
    const uint8_t* start = p.GetPayload() - header;
    return std::string(reinterpret_cast<const char*>(start),
                       header + p.GetPayloadLength() + p.GetPaddingLength());
}

std::vector<size_t> Cuts(Reader& in, size_t total) {
    std::vector<size_t> cuts;
    size_t done = 0;
    while (done < total) {
        size_t n = total - done;
        if (!in.Empty()) {
            const size_t coarse = in.Byte();
            n = 1 + coarse * 8u + in.Byte() % 8u;
        }
        cuts.push_back(std::min(n, total - done));
        done += cuts.back();
    }
    return cuts;
}

void CheckFramed(Reader& in) {
    std::vector<std::string> sent;
    const size_t count = 1 + in.Byte() % kMaxPackets;
    std::string stream;
    for (size_t i = 0; i < count; ++i) {
        sent.push_back(MakePacket(in));
        const size_t n = sent.back().size();
        stream += static_cast<char>(n >> 8);
        stream += static_cast<char>(n & 0xff);
        stream += sent.back();
    }
    std::vector<std::string> received;
    g_sink = [&](const RtpPacket& p) { received.push_back(Bytes(p)); };
    RtpStreamAssembler& assembler = Assembler();
    size_t at = 0;
    for (const size_t n : Cuts(in, stream.size())) {
        assembler.Push(stream.data() + at, static_cast<int>(n));
        at += n;
        if (received.size() > sent.size()) std::abort();
    }
    if (received != sent || assembler.GetFill() != 0) std::abort();
}

void CheckAnyBytes(const uint8_t* data, size_t size) {
    g_sink = [](const RtpPacket& p) {
        // Reads every byte handed out, so that the sanitizer sees any overrun.
        uint8_t x = 0;
        for (size_t i = 0; i < p.GetPayloadLength(); ++i) x ^= p.GetPayload()[i];
        g_touched = x;
    };
    RtpStreamAssembler& assembler = Assembler();
    size_t at = 0;
    while (at < size) {
        const size_t n = std::min<size_t>(size - at, 1 + data[at] * 7u);
        assembler.Push(reinterpret_cast<const char*>(data + at), static_cast<int>(n));
        at += n;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) {
        CheckAnyBytes(data + 1, size - 1);
    } else {
        Reader in(data + 1, size - 1);
        CheckFramed(in);
    }
    Flush();
    return 0;
}
