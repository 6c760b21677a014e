#pragma once
// Millisecond tick counts of a monotonic clock.
#include <cstdint>

// Wraps around after about 49.7 days, as callers comparing differences expect.
uint32_t GetTickCount();
uint64_t GetTickCount64();
