#include "Players/Vantor/HIK/PlayCtrlLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace HIK {
namespace {

PlayCtrlApi g_api;
PlayerLibrary g_library("player/HIK/PlayCtrl.so");

}  // namespace

const PlayCtrlApi& PlayCtrl() { return g_api; }

bool BindPlayCtrl() { return g_library.Bind({KV_PLAYCTRL_ENTRIES(KV_ENTRY_POINT)}); }

}  // namespace HIK
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
