#pragma once

#include "Players/Mutra/Parsers/CStreamParser.h"
#include "Players/Mutra/Parsers/PtsAccumulator.h"

// Frames that begin 00 00 01 B3, with a millisecond stamp.
class CKv3StreamParser final : public CStreamParser {
public:
    CKv3StreamParser();
    ~CKv3StreamParser() override;

protected:
    void ParseChunk(InputChunk& chunk) override;

private:
    uint32_t previousStamp_ = 0;  // already times 90
    PtsAccumulator pts_;
};
