#pragma once

#include "Players/Mutra/Parsers/CStreamParser.h"

// Program stream handed on, bare payload wrapped into video PES packets.
class CHisenseStreamParser final : public CStreamParser {
public:
    CHisenseStreamParser();
    ~CHisenseStreamParser() override;

protected:
    void ParseChunk(InputChunk& chunk) override;
    void OutputFrame(EsFrame& frame) override;
};
