// The vendor players' deframer on a "DHAV" frame that never ends, fed in 64 KiB pieces until
// it is given up past the frame limit, against a frame of just the limit's size that ends (both
// hold the limit's worth of bytes while they wait); main prints the ratio of their times.
// Deframing is linear: the two stay within a small factor (once it was minutes against
// milliseconds).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Platform/VendorPlayers/Core/StreamDeframer.h"
#include "bench/Support/RatioMain.h"

namespace {

constexpr const char* kEndless = "BM_DeframeAFrameFarPastTheLimit";
constexpr const char* kAtLimit = "BM_DeframeAFrameAtTheLimit";
constexpr double kTargetRatio = 4.0;
constexpr size_t kPiece = 64 * 1024;
constexpr size_t kFramePayload = 40 * 1024;
constexpr size_t kKeyHead = 40;
constexpr size_t kEndlessBytes = vpcore::StreamDeframer::kMaxDhavFrame + 256 * 1024;
// Payloads hold a "DHAV" that starts no frame this often: past the limit each of them once
// cost a move of the whole buffer.
constexpr size_t kFalseMarkSpacing = 20;

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutMark(Bytes& b, size_t at, uint8_t type) {
    b[at] = 'D', b[at + 1] = 'H', b[at + 2] = 'A', b[at + 3] = 'V', b[at + 4] = type;
}

Bytes Frame(size_t payload, bool tail) {
    Bytes frame(kKeyHead + payload, 0x11);
    PutMark(frame, 0, 0xFD);
    for (size_t at = kKeyHead; at + 5 <= frame.size(); at += kFalseMarkSpacing)
        PutMark(frame, at, 0x00);
    if (tail) {
        const size_t at = frame.size();
        frame.resize(at + 8);
        frame[at] = 'd', frame[at + 1] = 'h', frame[at + 2] = 'a', frame[at + 3] = 'v';
        Put32(frame, at + 4, static_cast<uint32_t>(frame.size()));
    }
    return frame;
}

Bytes Endless() {
    Bytes stream = Frame(kEndlessBytes - kKeyHead, false);
    const Bytes next = Frame(kFramePayload, true);
    stream.insert(stream.end(), next.begin(), next.end());
    return stream;
}

// The limit's worth in one frame, then frames up to the endless stream's length.
Bytes AtLimit() {
    constexpr size_t kTail = 8;
    Bytes stream = Frame(vpcore::StreamDeframer::kMaxDhavFrame - kKeyHead - kTail, true);
    const Bytes next = Frame(kFramePayload, true);
    while (stream.size() < kEndlessBytes + next.size())
        stream.insert(stream.end(), next.begin(), next.end());
    return stream;
}

void Deframe(benchmark::State& state, const Bytes& stream) {
    std::vector<uint8_t> out(kPiece);
    size_t taken = 0;
    // One deframer, emptied between runs: its buffers keep their memory, so the run measures
    // the deframing and not the system's page faults.
    vpcore::StreamDeframer deframer;
    for (auto _ : state) {
        deframer.Reset();
        taken = 0;
        for (size_t at = 0; at < stream.size(); at += kPiece) {
            const size_t n = std::min(kPiece, stream.size() - at);
            deframer.Feed(stream.data() + at, n);
            for (size_t got; (got = deframer.Take(out.data(), out.size())) > 0;) taken += got;
        }
        benchmark::DoNotOptimize(taken);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_DeframeAFrameFarPastTheLimit(benchmark::State& state) {
    static const Bytes stream = Endless();
    Deframe(state, stream);
}
BENCHMARK(BM_DeframeAFrameFarPastTheLimit)->Unit(benchmark::kMillisecond);

void BM_DeframeAFrameAtTheLimit(benchmark::State& state) {
    static const Bytes stream = AtLimit();
    Deframe(state, stream);
}
BENCHMARK(BM_DeframeAFrameAtTheLimit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kvbench::RunAndPrintRatio(argc, argv, kEndless, kAtLimit,
                                     "Deframing a frame past the limit / a frame at the limit",
                                     kTargetRatio);
}
