// MutraBench: bytes per second through the multiplexer, the transport stream
// parser, the "DHAV" assembly and the frame parser, on synthetic streams.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Players/Mutra/CMutra.h"
#include "Players/Mutra/FrameParser/CBaseFrameParser.h"
#include "Players/Mutra/Mux/PsOutput.h"
#include "Players/Mutra/Parsers/CStreamParser.h"
#include "Players/Mutra/Queue/EsFrame.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Measures four stages of the player's stream code on data built before the timed loops. Es makes
// the payload, which is muxed as a frame, wrapped by hand into transport packets or a "DHAV"
// frame, or muxed once and cut back into packets for the frame parser. The parsers deliver their
// output to Discard or DiscardFrame, which read the last byte so that the compiler cannot drop the
// work; a length of 0 would make them read before the buffer. Each benchmark reports the bytes it
// feeds in per second.
void Discard(const void* data, int length, int, void*) {
    benchmark::DoNotOptimize(static_cast<const uint8_t*>(data)[length - 1]);
}
void DiscardFrame(const void* data, int length, int, const FrameInfo*, void*) {
    benchmark::DoNotOptimize(static_cast<const uint8_t*>(data)[length - 1]);
}

// The size must be at least 5, because the head is copied over the start without a check. The
// filler has no zero bytes, so no second start code can appear in the payload.
Bytes Es(size_t size, bool key) {
    Bytes es(size, 0x5A);
    const uint8_t head[] = {0, 0, 0, 1, static_cast<uint8_t>(key ? 0x67 : 0x41)};
    std::copy(head, head + 5, es.begin());
    return es;
}

void BM_MuxFrame(benchmark::State& state) {
    PsOutput out;
    EsFrame frame;
    frame.kind = EsFrame::kOtherFrame;
    frame.pts = 90000;
    frame.data = Es(static_cast<size_t>(state.range(0)), false);
    // One PsOutput serves all iterations, so its construction is not measured.
    for (auto _ : state) benchmark::DoNotOptimize(out.MuxFrame(frame));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// The two larger sizes exceed 65535, the most that a packet's 16-bit length field can state.
BENCHMARK(BM_MuxFrame)->Arg(4096)->Arg(65536)->Arg(500000);

// A transport stream of one program: association table, map, then video PES
// packets of `size` bytes, 7 packets a chunk.
std::vector<Bytes> TransportChunks(size_t size, int frames) {
    // Builds one 188-byte packet from up to 184 payload bytes. A shorter rest is moved to the end
    // and the gap filled by an adaptation field: for n = 100, p[4] is 83 and the payload starts at
    // 88. For n = 183 the field is its length byte alone, 0, so p[5] already belongs to the
    // payload and must not be cleared.
    auto packet = [](int pid, const Bytes& payload, size_t offset, bool start) {
        Bytes p(188, 0xFF);
        // The shift binds tighter than the or: PID 0x1000 with the start flag gives 0x50 and 0x00.
        p[0] = 0x47, p[1] = static_cast<uint8_t>((start ? 0x40 : 0) | pid >> 8),
        p[2] = static_cast<uint8_t>(pid);
        const size_t n = std::min<size_t>(184, payload.size() - offset);
        p[3] = n == 184 ? 0x10 : 0x30;
        size_t at = 4;
        if (n < 184) {
            p[4] = static_cast<uint8_t>(183 - n);
            if (n < 183) p[5] = 0;
            at = 188 - n;
        }
        std::copy(payload.begin() + static_cast<long>(offset),
                  payload.begin() + static_cast<long>(offset + n),
                  p.begin() + static_cast<long>(at));
        return p;
    };
    Bytes ts;
    // Only the first slice carries the start flag. A payload of 4014 bytes takes 22 packets, the
    // last one holding 150 bytes.
    auto add = [&](int pid, const Bytes& payload) {
        for (size_t offset = 0; offset < payload.size(); offset += 184) {
            const Bytes p = packet(pid, payload, offset, offset == 0);
            ts.insert(ts.end(), p.begin(), p.end());
        }
    };
    // A parser finds the map through the first table and the video through the map. The tables
    // must therefore come first, and a change to PID 0x1000 or 0x100 needs the matching bytes in
    // them changed too.
    add(0, {0, 0x00, 0xB0, 0x0D, 0, 1, 0xC1, 0, 0, 0, 1, 0xF0, 0x00, 0, 0, 0, 0});
    add(0x1000, {0,    0x02, 0xB0, 0x12, 0,    1,    0xC1, 0, 0, 0xE1, 0,
                 0xF0, 0,    0x1B, 0xE1, 0x00, 0xF0, 0,    0, 0, 0,    0});
    for (int i = 0; i < frames; ++i) {
        // The packet length is left at 0, which transport streams allow for video. The end of a
        // frame then shows only when the next start flag arrives.
        Bytes pes = {0, 0, 1, 0xE0, 0, 0, 0x80, 0x80, 0x05, 0x21, 0, 1, 0, 1};
        // With 50 frames, frames 0 and 25 are key frames.
        const Bytes es = Es(size, i % 25 == 0);
        pes.insert(pes.end(), es.begin(), es.end());
        add(0x100, pes);
    }
    std::vector<Bytes> chunks;
    // A chunk is 1316 bytes and always ends on a packet boundary, since the stream is a multiple
    // of 188; the last may be shorter.
    for (size_t i = 0; i < ts.size(); i += 7 * 188) {
        chunks.emplace_back(ts.begin() + static_cast<long>(i),
                            ts.begin() + static_cast<long>(std::min(ts.size(), i + 7 * 188)));
    }
    return chunks;
}

void BM_TransportStream(benchmark::State& state) {
    const std::vector<Bytes> chunks = TransportChunks(static_cast<size_t>(state.range(0)), 50);
    int64_t bytes = 0;
    for (const Bytes& c : chunks) bytes += static_cast<int64_t>(c.size());
    int user = 0;
    for (auto _ : state) {
        // Each iteration gets a new parser, because the stream starts over with its tables;
        // creating it is part of the time. The deleter returns the object through DestroyObject.
        std::unique_ptr<CStreamTransform, void (*)(CStreamTransform*)> t(CMutra::CreateObject(7),
                                                                         &CMutra::DestroyObject);
        t->SetDataCallback(&Discard, &user);
        // The cast is unchecked and relies on the number given to CreateObject yielding a
        // CStreamParser. The same holds in BM_DhavPieces.
        auto* parser = static_cast<CStreamParser*>(t.get());
        for (const Bytes& c : chunks) parser->ProcessInline(c.data(), static_cast<int>(c.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_TransportStream)->Arg(4000)->Arg(60000);

void BM_DhavPieces(benchmark::State& state) {
    // A frame is 40 header bytes, the payload and an 8-byte tail, so 4096 becomes 4144.
    Bytes frame(40, 0);
    frame[0] = 'D', frame[1] = 'H', frame[2] = 'A', frame[3] = 'V', frame[4] = 0xFD;
    const Bytes es = Es(static_cast<size_t>(state.range(0)), true);
    frame.insert(frame.end(), es.begin(), es.end());
    const uint8_t tail[] = {'d', 'h', 'a', 'v', 0, 0, 0, 0};
    frame.insert(frame.end(), tail, tail + 8);
    int user = 0;
    std::unique_ptr<CStreamTransform, void (*)(CStreamTransform*)> t(CMutra::CreateObject(6),
                                                                     &CMutra::DestroyObject);
    t->SetDataCallback(&Discard, &user);
    auto* parser = static_cast<CStreamParser*>(t.get());
    // One parser takes the same frame again and again, so frames arrive back to back and its state
    // carries over between iterations.
    for (auto _ : state) {
        // The frame is cut without regard to its structure: 4144 bytes arrive as 1400, 1400 and
        // 1344.
        for (size_t i = 0; i < frame.size(); i += 1400) {
            parser->ProcessInline(frame.data() + i,
                                  static_cast<int>(std::min<size_t>(1400, frame.size() - i)));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_DhavPieces)->Arg(4096)->Arg(100000);

void BM_FrameParser(benchmark::State& state) {
    PsOutput mux;
    EsFrame frame;
    frame.kind = EsFrame::kKeyFrame;
    frame.pts = 90000;
    frame.data = Es(static_cast<size_t>(state.range(0)), true);
    const int n = mux.MuxFrame(frame);
    const Bytes ps(mux.Data(), mux.Data() + n);
    // The packets of the frame, as a caller feeds them.
    std::vector<Bytes> packets;
    // Walks the muxed bytes from packet to packet, so one wrong size would misplace all that
    // follow. The pack header, 0xBA, has no length field and is taken as 14 bytes; the others are
    // 6 bytes plus a big-endian length, so 0x07 0xD0 gives 2006.
    for (size_t i = 0; i < ps.size();) {
        const size_t size =
            ps[i + 3] == 0xBA ? 14 : 6 + static_cast<size_t>(ps[i + 4] << 8 | ps[i + 5]);
        packets.emplace_back(ps.begin() + static_cast<long>(i),
                             ps.begin() + static_cast<long>(i + size));
        i += size;
    }
    CBaseFrameParser parser;
    int user = 0;
    parser.SetDataCallback(&DiscardFrame, &user);
    for (auto _ : state) {
        for (const Bytes& p : packets) parser.ProcessInline(p.data(), static_cast<int>(p.size()));
    }
    // Counts the muxed size with its headers, which is more than the payload size given as the
    // argument.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * ps.size()));
}
BENCHMARK(BM_FrameParser)->Arg(4096)->Arg(100000);

}  // namespace
