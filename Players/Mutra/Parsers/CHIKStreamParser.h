#pragma once

#include "Players/Mutra/Parsers/CStreamParser.h"

// Program stream packets, handed on unchanged from the parse worker.
class CHIKStreamParser final : public CStreamParser {
public:
    CHIKStreamParser();
    ~CHIKStreamParser() override;

protected:
    int MarkChunk(const uint8_t* data, int length) override;
    void ParseChunk(InputChunk& chunk) override;
};
