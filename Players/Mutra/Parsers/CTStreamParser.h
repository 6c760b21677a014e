#pragma once

#include <vector>

#include "Players/Mutra/Parsers/CStreamParser.h"

// MPEG transport stream: the first H.264 program's video PES packets.
class CTStreamParser final : public CStreamParser {
public:
    CTStreamParser();
    ~CTStreamParser() override;

protected:
    void ParseChunk(InputChunk& chunk) override;
    void OutputFrame(EsFrame& frame) override;

private:
    void OnPacket(const uint8_t* packet);
    void ReadProgramAssociation(const uint8_t* payload, int length);
    void ReadProgramMap(const uint8_t* payload, int length);
    void OnVideoPayload(const uint8_t* payload, int length);
    void Append(const uint8_t* data, int length);
    void FlushPes();

    // The parse worker's alone.
    std::vector<uint8_t> pes_;
    bool pesOpen_ = false;
    bool pesOpenLength_ = false;  // PES_packet_length 0: it ends where the next one starts
    size_t pesCapacity_ = 0;
    uint16_t pmtPid_ = 0;
    uint16_t videoPid_ = 0;
    int tableState_ = 0;  // 0 nothing known, 1 PMT PID known, 2 video PID known
};
