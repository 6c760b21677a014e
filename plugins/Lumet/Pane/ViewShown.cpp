/*
 * Keeps one process-wide flag, atomic so that threads may read and set it concurrently.
 */
#include "plugins/Lumet/Pane/ViewShown.h"

#include <atomic>

namespace lumet {
namespace {
std::atomic<bool> g_shown{true};
}  // namespace

bool IsViewShown() { return g_shown.load(); }
void SetViewShown(bool shown) { g_shown.store(shown); }

}  // namespace lumet
