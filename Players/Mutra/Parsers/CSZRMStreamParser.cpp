/*
 * Cuts one frame from a chunk whose second byte marks it as key or other, and passes it on with a
 * PTS taken straight from its own stamp, so no state is kept between chunks.
 */
#include "Players/Mutra/Parsers/CSZRMStreamParser.h"

#include "Players/Mutra/Bytes/ByteReader.h"

namespace {
constexpr int kSzrmStampOffset = 16;  // 40 bits: a 32-bit word and the byte above it
constexpr int kSzrmKeyPayloadOffset = 64;
constexpr int kSzrmOtherPayloadOffset = 52;
}  // namespace

CSZRMStreamParser::CSZRMStreamParser() : CStreamParser(true) {}

CSZRMStreamParser::~CSZRMStreamParser() { StopWorkers(); }

void CSZRMStreamParser::ParseChunk(InputChunk& chunk) {
    const uint8_t* p = chunk.data.data();
    const int length = static_cast<int>(chunk.data.size());
    if (length < 2 || (p[1] != '2' && p[1] != '3')) return;
    const bool key = p[1] == '2';
    const int offset = key ? kSzrmKeyPayloadOffset : kSzrmOtherPayloadOffset;
    // The payload starts at 52 at the earliest, so passing this check also keeps the five stamp
    // bytes at 16 to 20 in range.
    if (length <= offset) return;

    const uint64_t stamp =
        ReadLe32(p + kSzrmStampOffset) | static_cast<uint64_t>(p[kSzrmStampOffset + 4]) << 32;
    EsFrame frame;
    frame.pts = static_cast<int64_t>(stamp * 90);
    frame.kind = key ? EsFrame::kKeyFrame : EsFrame::kOtherFrame;
    frame.data.assign(p + offset, p + length);
    EmitFrame(frame);
}
