#include "Players/Mutra/Parsers/CJVCStreamParser.h"

#include <algorithm>

#include "Players/Mutra/Bytes/ByteReader.h"

namespace {
constexpr int kStampOffset = 8;
constexpr int kKeyByteOffset = 24;
constexpr int kKeyDataOffset = 40;
constexpr int kVendorSeiSize = 248;  // the device's own SEI unit, cut out of every frame
constexpr int kOtherPayloadOffset = kKeyDataOffset + kVendorSeiSize;
constexpr uint8_t kSeiStart[5] = {0, 0, 0, 1, 0x66};
}  // namespace

CJVCStreamParser::CJVCStreamParser() : CStreamParser(true) {}

CJVCStreamParser::~CJVCStreamParser() { StopWorkers(); }

void CJVCStreamParser::ParseChunk(InputChunk& chunk) {
    const uint8_t* p = chunk.data.data();
    const int length = static_cast<int>(chunk.data.size());
    if (!HasPrefix(p, length, "ULXR", 4) || length <= kKeyByteOffset) return;

    EsFrame frame;
    frame.pts = ReadLe32(p + kStampOffset);
    if (p[kKeyByteOffset] == 1) {
        if (length <= kKeyDataOffset) return;
        const uint8_t* data = p + kKeyDataOffset;
        const uint8_t* end = p + length;
        const uint8_t* sei = std::search(data, end, kSeiStart, kSeiStart + sizeof kSeiStart);
        if (sei == end) {
            // No vendor SEI to cut: the frame is handed on whole.
            frame.data.assign(data, end);
        } else {
            if (end - sei < kVendorSeiSize) return;
            frame.data.assign(data, sei);
            frame.data.insert(frame.data.end(), sei + kVendorSeiSize, end);
        }
        frame.kind = EsFrame::kKeyFrame;
    } else {
        if (length <= kOtherPayloadOffset) return;
        frame.data.assign(p + kOtherPayloadOffset, p + length);
        frame.kind = EsFrame::kOtherFrame;
    }
    if (frame.data.empty()) return;
    EmitFrame(frame);
}
