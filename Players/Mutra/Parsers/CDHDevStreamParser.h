/*
 * Declares a parser that marks chunks as frame starts and ends, joins pieces in one buffer and
 * times frames by the differences between their stamps.
 */
#pragma once

#include <vector>

#include "Players/Mutra/Parsers/CStreamParser.h"
#include "Players/Mutra/Parsers/PtsAccumulator.h"

// "DHAV" frames, whole or in pieces.
class CDHDevStreamParser final : public CStreamParser {
public:
    CDHDevStreamParser();
    ~CDHDevStreamParser() override;

protected:
    int MarkChunk(const uint8_t* data, int length) override;
    void ParseChunk(InputChunk& chunk) override;

private:
    void CutFrame(const uint8_t* data, int length);
    void EmptyAssembly();

    std::vector<uint8_t> assembly_;  // the parse worker's alone
    // Stamp of the last frame emitted; rejected frames leave it unchanged.
    uint16_t previousStamp_ = 0;
    PtsAccumulator pts_;
};
