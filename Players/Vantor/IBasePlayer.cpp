/*
 * Gives players without their own version of an operation a fixed fallback: the callback setter
 * answers 0, the three queries kPlayerErrFailed, and the caller's output stays unwritten.
 */
#include "Players/Vantor/IBasePlayer.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {

IBasePlayer::~IBasePlayer() = default;

int IBasePlayer::SetAVFrameCallback(int, SpooletAVFrameCB, void*) { return 0; }
bool IBasePlayer::InOwnCallback(int) const { return false; }
int IBasePlayer::GetResolution(int, int*) { return kPlayerErrFailed; }
int IBasePlayer::GetPlayFPS(int, float*) { return kPlayerErrFailed; }
int IBasePlayer::GetDecodeFPS(int, float*) { return kPlayerErrFailed; }

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
