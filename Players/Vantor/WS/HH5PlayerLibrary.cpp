#include "Players/Vantor/WS/HH5PlayerLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace WS {
namespace {

HH5PlayerApi g_api;
PlayerLibrary g_library("player/NetView/HH5PlayerSDK.so");

}  // namespace

const HH5PlayerApi& HH5Player() { return g_api; }

bool BindHH5Player() { return g_library.Bind({KV_HH5PLAYER_ENTRIES(KV_ENTRY_POINT)}); }

}  // namespace WS
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
