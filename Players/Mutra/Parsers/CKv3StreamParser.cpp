/*
 * Turns one input chunk into at most one frame: start code, key byte and length are checked first,
 * then the stamp goes through the PTS accumulator and the payload behind a fixed-size header goes
 * to EmitFrame.
 */
#include "Players/Mutra/Parsers/CKv3StreamParser.h"

#include "Players/Mutra/Bytes/ByteReader.h"

namespace {
constexpr int kKv3StampOffset = 4;
constexpr int kKv3KeyByteOffset = 16;
constexpr int kKv3KeyPayloadOffset = 88;
constexpr int kKv3OtherPayloadOffset = 28;
}  // namespace

CKv3StreamParser::CKv3StreamParser() : CStreamParser(true) {}

CKv3StreamParser::~CKv3StreamParser() { StopWorkers(); }

void CKv3StreamParser::ParseChunk(InputChunk& chunk) {
    const uint8_t* p = chunk.data.data();
    const int length = static_cast<int>(chunk.data.size());
    if (!HasStartCode(p, length, 0xB3) || length <= kKv3KeyByteOffset) return;
    const bool key = p[kKv3KeyByteOffset] == 0;
    const int offset = key ? kKv3KeyPayloadOffset : kKv3OtherPayloadOffset;
    if (length <= offset) return;

    const uint32_t stamp = ReadLe32(p + kKv3StampOffset) * 90u;
    EsFrame frame;
    // Unsigned subtraction keeps the step right when the 32-bit product wraps. Stamps 1000 and
    // 1040 become 90000 and 93600, so the PTS moves by 3600.
    frame.pts = pts_.Advance(static_cast<uint32_t>(stamp - previousStamp_));
    previousStamp_ = stamp;
    frame.kind = key ? EsFrame::kKeyFrame : EsFrame::kOtherFrame;
    frame.data.assign(p + offset, p + length);
    EmitFrame(frame);
}
