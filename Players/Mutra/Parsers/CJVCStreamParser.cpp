/*
 * Takes the video out of chunks that begin "ULXR", one frame per chunk. Key frames are searched
 * for the vendor SEI, which is cut out wherever it lies; other frames skip it at a fixed place,
 * and the result goes to EmitFrame.
 */
#include "Players/Mutra/Parsers/CJVCStreamParser.h"

#include <algorithm>

#include "Players/Mutra/Bytes/ByteReader.h"

namespace {
constexpr int kJvcStampOffset = 8;
constexpr int kJvcKeyByteOffset = 24;
constexpr int kKeyDataOffset = 40;
constexpr int kVendorSeiSize = 248;  // the device's own SEI unit, cut out of every frame
// 40 + 248 = 288: in these frames the SEI is taken to follow the header directly.
constexpr int kJvcOtherPayloadOffset = kKeyDataOffset + kVendorSeiSize;
constexpr uint8_t kSeiStart[5] = {0, 0, 0, 1, 0x66};
}  // namespace

CJVCStreamParser::CJVCStreamParser() : CStreamParser(true) {}

CJVCStreamParser::~CJVCStreamParser() { StopWorkers(); }

void CJVCStreamParser::ParseChunk(InputChunk& chunk) {
    const uint8_t* p = chunk.data.data();
    const int length = static_cast<int>(chunk.data.size());
    // More than 24 bytes also covers the four stamp bytes at offset 8.
    if (!HasPrefix(p, length, "ULXR", 4) || length <= kJvcKeyByteOffset) return;

    EsFrame frame;
    frame.pts = ReadLe32(p + kJvcStampOffset);
    if (p[kJvcKeyByteOffset] == 1) {
        if (length <= kKeyDataOffset) return;
        const uint8_t* data = p + kKeyDataOffset;
        const uint8_t* end = p + length;
        const uint8_t* sei = std::search(data, end, kSeiStart, kSeiStart + sizeof kSeiStart);
        if (sei == end) {
            // No vendor SEI to cut: the frame is handed on whole.
            frame.data.assign(data, end);
        } else {
            // An SEI cut short by the end of the chunk drops the frame.
            if (end - sei < kVendorSeiSize) return;
            frame.data.assign(data, sei);
            frame.data.insert(frame.data.end(), sei + kVendorSeiSize, end);
        }
        frame.kind = EsFrame::kKeyFrame;
    } else {
        if (length <= kJvcOtherPayloadOffset) return;
        frame.data.assign(p + kJvcOtherPayloadOffset, p + length);
        frame.kind = EsFrame::kOtherFrame;
    }
    // Empty when the SEI is the whole key frame payload, exactly 248 bytes.
    if (frame.data.empty()) return;
    EmitFrame(frame);
}
