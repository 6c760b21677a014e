#pragma once

#include <chrono>
#include <thread>

// Polling waits of the worker threads; only the pacing of pictures runs on the player's clock.
inline void PollSleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A read that found no data yet is tried again after this long.
constexpr int kReadRetryMs = 5;
