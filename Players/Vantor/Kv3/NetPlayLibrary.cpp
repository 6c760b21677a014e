#include "Players/Vantor/Kv3/NetPlayLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace Kv3 {
namespace {

NetPlayApi g_api;
PlayerLibrary g_library("player/Kv3/NetPlaySDK.so");

}  // namespace

const NetPlayApi& NetPlay() { return g_api; }

bool BindNetPlay() { return g_library.Bind({KV_NETPLAY_ENTRIES(KV_ENTRY_POINT)}); }

}  // namespace Kv3
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
