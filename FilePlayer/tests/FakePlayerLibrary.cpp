// An older player library: every name the player binds but Spoolet_GetLastError.
#include "Players/Vidra/Vidra.h"

extern "C" {
// Exports the player functions under plain C names, with fixed answers and no state. Starting,
// closing and stopping return 0, while opening, playing and the sound controls return negative
// codes.
int Spoolet_Init(void) { return 0; }
int Spoolet_Fini(void) { return 0; }
int Spoolet_OpenFile(int, const char*) { return -6; }
int Spoolet_PlayFile(int, HWND) { return -1; }
int Spoolet_CloseFile(int) { return 0; }
int Spoolet_StopPlay(int) { return 0; }
int Spoolet_PausePlay(int, int) { return -1; }
int Spoolet_FastPlay(int) { return -1; }
int Spoolet_SlowPlay(int) { return -1; }
int Spoolet_CapturePicture(int, const char*) { return -1; }
int Spoolet_SetFileEndCB(int, SpooletFileEndCB, void*) { return -1; }
// Returns 0 without writing through the pointer, so the caller's variable keeps whatever it held.
int Spoolet_GetFileTime(int, int*) { return 0; }
int Spoolet_SetPlayPos(int, float) { return -1; }
int Spoolet_PlayAudio(int) { return -5; }
int Spoolet_StopAudio(int) { return -5; }
int Spoolet_SetVolume(int, int) { return -5; }
int Spoolet_GetVolume(int) { return -5; }
int Spoolet_SetAudioType(int, int) { return 0; }
int Spoolet_InputAudioData(int, const void*, int) { return 0; }
}
