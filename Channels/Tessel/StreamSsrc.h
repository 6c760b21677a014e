#pragma once
// The SSRC a stream announces in its request. It is the only thing that routes a media
// sender's datagrams to a stream, so it is drawn from a random source, never from a clock.
#include <cstdint>

// A positive 31-bit value, never 0.
uint32_t NextStreamSsrc();
