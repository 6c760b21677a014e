/*
 * Converts real durations into scaled ones and supplies the tick count, which a test can freeze.
 * The factor, the frozen flag and the frozen tick are process-wide atomics, so a change by one
 * thread affects them all.
 */
#include "Signalling/Session/SokelTime.h"

#include <atomic>
#include <cstdlib>

#include "Platform/Win/TickCount.h"

namespace SokelTime {
namespace {

double FromEnvironment() {
    const char* text = std::getenv("KV_SOKEL_TIME_SCALE");
    if (text == nullptr) return 1.0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // strtod leaves end at text when it reads no number. "abc", "0" and "-2" therefore give 1,
    // while "0.01x" gives 0.01.
    return end != text && value > 0 ? value : 1.0;
}

std::atomic<double>& Factor() {
    static std::atomic<double> factor(FromEnvironment());
    return factor;
}

std::atomic<bool> g_frozen(false);
std::atomic<uint32_t> g_frozenTick(0);

uint32_t Ticks() { return g_frozen.load() ? g_frozenTick.load() : GetTickCount(); }

}  // namespace

double Scale() { return Factor().load(); }

void SetScale(double scale) { Factor().store(scale > 0 ? scale : 1.0); }

std::chrono::milliseconds Scaled(std::chrono::milliseconds real) {
    if (real.count() <= 0) return real;
    // At factor 0.01, 13000 ms become 130 ms. 10 ms become 0.1, which truncates to 0 and is raised
    // to 1, so a positive wait never turns into none.
    auto scaled = static_cast<long long>(static_cast<double>(real.count()) * Scale());
    return std::chrono::milliseconds(scaled > 0 ? scaled : 1);
}

uint32_t ScaledMs(uint32_t realMs) {
    return static_cast<uint32_t>(Scaled(std::chrono::milliseconds(realMs)).count());
}

std::chrono::steady_clock::time_point DeadlineAfter(long seconds) {
    if (seconds < 0) return std::chrono::steady_clock::time_point::max();
    return std::chrono::steady_clock::now() + Scaled(std::chrono::seconds(seconds));
}

uint32_t Now() { return Ticks(); }

// Unsigned subtraction survives the wrap of the counter: from tick 0xFFFFFFF0 to 0x10 it gives 32.
uint32_t Since(uint32_t tick) { return static_cast<uint32_t>(Ticks() - tick); }

ScopedFrozenTicks::ScopedFrozenTicks(uint32_t tick) {
    // The tick is stored before the flag, so a reader that sees the flag finds this tick and not
    // an older one.
    g_frozenTick.store(tick);
    g_frozen.store(true);
}

ScopedFrozenTicks::~ScopedFrozenTicks() { g_frozen.store(false); }

void ScopedFrozenTicks::MoveTo(uint32_t tick) { g_frozenTick.store(tick); }

ScopedScale::ScopedScale(double scale) : previous_(Scale()) { SetScale(scale); }

ScopedScale::~ScopedScale() { SetScale(previous_); }

}  // namespace SokelTime
