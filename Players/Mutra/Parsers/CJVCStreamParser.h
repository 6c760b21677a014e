/*
 * Treats each chunk as one whole frame and keeps no state between chunks.
 */
#pragma once

#include "Players/Mutra/Parsers/CStreamParser.h"

// Frames that begin "ULXR".
class CJVCStreamParser final : public CStreamParser {
public:
    CJVCStreamParser();
    ~CJVCStreamParser() override;

protected:
    void ParseChunk(InputChunk& chunk) override;
};
