/*
 * Rebuilds DHAV frames from chunks and emits their video payload. MarkChunk checks a chunk's first
 * and last bytes for the head and tail marks, ParseChunk uses the result to cut a whole frame
 * directly or to collect pieces in assembly_, and CutFrame strips header and tail, turns the stamp
 * into a PTS and calls EmitFrame.
 */
#include "Players/Mutra/Parsers/CDHDevStreamParser.h"

#include "Players/Mutra/Bytes/ByteReader.h"

namespace {
constexpr size_t kAssemblySize = 0x80000;
constexpr int kStartMark = 1;
constexpr int kEndMark = 2;
constexpr int kWholeFrame = kStartMark | kEndMark;
constexpr int kTypeOffset = 4;
constexpr int kDhavStampOffset = 20;  // milliseconds, 16 bits
constexpr int kTailSize = 8;      // "dhav" and the frame length
constexpr uint8_t kKeyFrameType = 0xFD;
constexpr uint8_t kOtherFrameType = 0xFC;
constexpr int kDhavKeyPayloadOffset = 40;
constexpr int kDhavOtherPayloadOffset = 32;

bool IsDhav(const uint8_t* data, int length) { return HasPrefix(data, length, "DHAV", 4); }
}  // namespace

CDHDevStreamParser::CDHDevStreamParser() : CStreamParser(true) { assembly_.reserve(kAssemblySize); }

// The workers have to stop here, while assembly_, pts_ and the overrides still exist.
CDHDevStreamParser::~CDHDevStreamParser() { StopWorkers(); }

int CDHDevStreamParser::MarkChunk(const uint8_t* data, int length) {
    int mark = 0;
    if (IsDhav(data, length)) {
        if (length <= kTypeOffset) return kStartMark;
        if (data[kTypeOffset] == 0xF0 || data[kTypeOffset] == 0xF1) return kDropChunk;
        mark |= kStartMark;
    }
    if (length >= kTailSize && HasPrefix(data + length - kTailSize, kTailSize, "dhav", 4))
        mark |= kEndMark;
    return mark;
}

void CDHDevStreamParser::ParseChunk(InputChunk& chunk) {
    const uint8_t* p = chunk.data.data();
    const size_t length = chunk.data.size();
    if (chunk.mark == kWholeFrame) {
        CutFrame(p, static_cast<int>(length));
        return;
    }
    // A new frame's start throws away an unfinished one: its bytes in front of the
    // new frame would reach the decoder as part of it.
    if (chunk.mark & kStartMark) EmptyAssembly();
    // assembly_ never grows past kAssemblySize, so the subtraction cannot wrap. After an overflow
    // the rest of that frame collects without its DHAV head, and CutFrame rejects it.
    if (length > kAssemblySize - assembly_.size()) {
        EmptyAssembly();
        return;
    }
    assembly_.insert(assembly_.end(), p, p + length);
    if (chunk.mark & kEndMark) {
        CutFrame(assembly_.data(), static_cast<int>(assembly_.size()));
        EmptyAssembly();
    }
}

void CDHDevStreamParser::CutFrame(const uint8_t* data, int length) {
    // More than 21 bytes puts both stamp bytes and the 8-byte tail comparison within the data.
    if (!IsDhav(data, length) || length <= kDhavStampOffset + 1) return;
    const uint8_t type = data[kTypeOffset];
    if (type != kKeyFrameType && type != kOtherFrameType) return;
    const int offset = type == kKeyFrameType ? kDhavKeyPayloadOffset : kDhavOtherPayloadOffset;
    // The "dhav" tail closes the container; it is no part of the video.
    const bool tail = HasPrefix(data + length - kTailSize, kTailSize, "dhav", 4);
    const int end = tail ? length - kTailSize : length;
    if (end <= offset) return;

    const uint16_t stamp = ReadLe16(data + kDhavStampOffset);
    EsFrame frame;
    // The 16-bit difference survives a wrap of the stamp: from 65500 to 4 it is 40 ms, or 3600
    // ticks of 90 kHz.
    frame.pts = pts_.Advance(static_cast<uint16_t>(stamp - previousStamp_) * 90u);
    previousStamp_ = stamp;
    frame.kind = type == kKeyFrameType ? EsFrame::kKeyFrame : EsFrame::kOtherFrame;
    frame.data.assign(data + offset, data + end);
    EmitFrame(frame);
}

void CDHDevStreamParser::EmptyAssembly() { assembly_.clear(); }
