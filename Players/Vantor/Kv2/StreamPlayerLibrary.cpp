#include "Players/Vantor/Kv2/StreamPlayerLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace Kv2 {
namespace {

StreamPlayerApi g_api;
PlayerLibrary g_library("player/Kv2/StreamPlayerWrapper.so");

}  // namespace

const StreamPlayerApi& StreamPlayer() { return g_api; }

bool BindStreamPlayer() { return g_library.Bind({KV_STREAMPLAYER_ENTRIES(KV_ENTRY_POINT)}); }

}  // namespace Kv2
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
