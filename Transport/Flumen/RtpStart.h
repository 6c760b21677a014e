#pragma once

#include <cstdint>

// The first bytes the transport's own RTP packets start with: version 2, with or without the
// extension, or the marker-padded form.
inline bool IsRtpStart(uint8_t b) { return b == 0x80 || b == 0x90 || b == 0xA0; }
