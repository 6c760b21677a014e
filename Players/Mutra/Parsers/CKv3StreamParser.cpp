#include "Players/Mutra/Parsers/CKv3StreamParser.h"

#include "Players/Mutra/Bytes/ByteReader.h"

namespace {
constexpr int kStampOffset = 4;
constexpr int kKeyByteOffset = 16;
constexpr int kKeyPayloadOffset = 88;
constexpr int kOtherPayloadOffset = 28;
}  // namespace

CKv3StreamParser::CKv3StreamParser() : CStreamParser(true) {}

CKv3StreamParser::~CKv3StreamParser() { StopWorkers(); }

void CKv3StreamParser::ParseChunk(InputChunk& chunk) {
    const uint8_t* p = chunk.data.data();
    const int length = static_cast<int>(chunk.data.size());
    if (!HasStartCode(p, length, 0xB3) || length <= kKeyByteOffset) return;
    const bool key = p[kKeyByteOffset] == 0;
    const int offset = key ? kKeyPayloadOffset : kOtherPayloadOffset;
    if (length <= offset) return;

    const uint32_t stamp = ReadLe32(p + kStampOffset) * 90u;
    EsFrame frame;
    frame.pts = pts_.Advance(static_cast<uint32_t>(stamp - previousStamp_));
    previousStamp_ = stamp;
    frame.kind = key ? EsFrame::kKeyFrame : EsFrame::kOtherFrame;
    frame.data.assign(p + offset, p + length);
    EmitFrame(frame);
}
