#include "Players/Vantor/IBasePlayer.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {

IBasePlayer::~IBasePlayer() = default;

int IBasePlayer::SetAVFrameCallback(int, SpooletAVFrameCB, void*) { return 0; }
int IBasePlayer::GetResolution(int, int*) { return kPlayerErrFailed; }
int IBasePlayer::GetPlayFPS(int, float*) { return kPlayerErrFailed; }
int IBasePlayer::GetDecodeFPS(int, float*) { return kPlayerErrFailed; }

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
