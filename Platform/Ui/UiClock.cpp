/*
 * Answers with the installed provider's count, or with steady-clock milliseconds while the
 * provider is empty.
 */
#include "Platform/Ui/UiClock.h"

#include <chrono>

namespace {
std::function<DWORD()>& TickProvider() {
    static std::function<DWORD()> provider;
    return provider;
}
}  // namespace

DWORD GetUiTickCount() {
    if (TickProvider()) return TickProvider()();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so 4294967297 ms comes out as 1.
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

namespace kvui {
namespace test {
void SetTickProvider(std::function<DWORD()> provider) { TickProvider() = std::move(provider); }
}  // namespace test
}  // namespace kvui
