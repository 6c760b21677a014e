#include "Players/Mutra/Parsers/CHisenseStreamParser.h"

#include <algorithm>

#include "Players/Mutra/Bytes/ByteReader.h"

namespace {
constexpr int kWrapHeaderSize = 6;  // 00 00 01 E0 and the 16-bit length
constexpr int kMaxWrapPayload = 0xFFFF;
}  // namespace

CHisenseStreamParser::CHisenseStreamParser() : CStreamParser(true) {}

CHisenseStreamParser::~CHisenseStreamParser() { StopWorkers(); }

void CHisenseStreamParser::ParseChunk(InputChunk& chunk) {
    EsFrame frame;
    const uint8_t* p = chunk.data.data();
    const int length = static_cast<int>(chunk.data.size());
    if (HasStartCode(p, length, 0xBA)) {
        frame.data = std::move(chunk.data);
    } else {
        // Bare payload goes into as many video PES packets as its length needs, each
        // with its length big-endian as the program stream syntax has it.
        const int pieces = (length + kMaxWrapPayload - 1) / kMaxWrapPayload;
        frame.data.reserve(static_cast<size_t>(length) +
                           static_cast<size_t>(pieces) * kWrapHeaderSize);
        for (int offset = 0; offset < length;) {
            const int piece = std::min(kMaxWrapPayload, length - offset);
            uint8_t header[kWrapHeaderSize] = {0, 0, 1, 0xE0};
            WriteBe16(header + 4, piece);
            frame.data.insert(frame.data.end(), header, header + kWrapHeaderSize);
            frame.data.insert(frame.data.end(), p + offset, p + offset + piece);
            offset += piece;
        }
    }
    EmitFrame(frame);
}

void CHisenseStreamParser::OutputFrame(EsFrame& frame) {
    Deliver(frame.data.data(), static_cast<int>(frame.data.size()));
}
