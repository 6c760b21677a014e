/*
 * Filters chunks by start code and delivers the accepted ones from ParseChunk as they came,
 * without building an EsFrame.
 */
#include "Players/Mutra/Parsers/CHIKStreamParser.h"

#include "Players/Mutra/Bytes/ByteReader.h"

CHIKStreamParser::CHIKStreamParser() : CStreamParser(false) {}

CHIKStreamParser::~CHIKStreamParser() { StopWorkers(); }

int CHIKStreamParser::MarkChunk(const uint8_t* data, int length) {
    for (uint8_t id : {0xBA, 0xBB, 0xBC, 0xE0}) {
        // One matching code is enough; 0 keeps the chunk without any mark.
        if (HasStartCode(data, length, id)) return 0;
    }
    return kDropChunk;
}

void CHIKStreamParser::ParseChunk(InputChunk& chunk) {
    Deliver(chunk.data.data(), static_cast<int>(chunk.data.size()));
}
