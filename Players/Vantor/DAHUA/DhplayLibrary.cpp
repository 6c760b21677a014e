#include "Players/Vantor/DAHUA/DhplayLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace DAHUA {
namespace {

DhplayApi g_api;
PlayerLibrary g_library("player/DH/dhplay.so");

}  // namespace

const DhplayApi& Dhplay() { return g_api; }

bool BindDhplay() { return g_library.Bind({KV_DHPLAY_ENTRIES(KV_ENTRY_POINT)}); }

}  // namespace DAHUA
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
