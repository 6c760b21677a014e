#pragma once

#include "Players/Mutra/Parsers/CStreamParser.h"

// Frames with '2' (key) or '3' in their second byte.
class CSZRMStreamParser final : public CStreamParser {
public:
    CSZRMStreamParser();
    ~CSZRMStreamParser() override;

protected:
    void ParseChunk(InputChunk& chunk) override;
};
