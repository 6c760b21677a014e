/*
 * Keeps one module handle in an atomic, 0 until set, so readers need no lock.
 */
#include "UiKit/KitSkinModule.h"

#include <atomic>

namespace kvkitskin {
std::atomic<HMODULE> g_module{0};
}  // namespace kvkitskin

HMODULE GetKitSkinModule() { return kvkitskin::g_module.load(); }

void SetKitSkinModule(HMODULE module) { kvkitskin::g_module.store(module); }
