/*
 * Drives one library object for the player's whole life: the constructor creates and initialises
 * it, each forwarded call names it by object_, and the destructor ends it. The adaptor's handle
 * plays no part, so the methods leave it unnamed. PlayStream attaches a window and switches video
 * on, InputData feeds the stream, and CloseStream switches video off but keeps the object.
 * Operations that forward nothing answer a constant, 1 where the caller may carry on and 0 where
 * the operation is refused.
 */
#include "Players/Vantor/Kv2/CKv2Player.h"

#include "Platform/Win/Paths.h"
#include "Players/Vantor/FolderRule.h"
#include "Players/Vantor/Kv2/StreamPlayerLibrary.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace Kv2 {
namespace {

constexpr int kLiveStream = 1;
constexpr int kWithSound = 0;
constexpr int kDecoderThreads = 1;
constexpr float kFastSpeed = 2.0f;
constexpr float kSlowSpeed = 0.5f;

// Turns the library's code into the players' convention of non-zero for success. InputData can't
// use it, since there 0 means accepted.
int Slot(int answer) { return answer == kSpOk ? 1 : 0; }

}  // namespace

CKv2Player::CKv2Player() : object_(StreamPlayer().SP_CreatePlayer()) {
    StreamPlayer().SP_Init(object_, kLiveStream, kWithSound, 0, kDecoderThreads);
}

CKv2Player::~CKv2Player() {
    StreamPlayer().SP_Fini(object_);
    // Without this every player would leave its object behind in the library.
    StreamPlayer().SP_DestroyPlayer(object_);
}

int CKv2Player::OpenFile(int, const char*) { return 0; }
int CKv2Player::PlayFile(int, HWND) { return 0; }
int CKv2Player::CloseFile(int) { return 0; }
int CKv2Player::Stop(int) { return 1; }
int CKv2Player::Pause(int, int) { return 1; }
int CKv2Player::Fast(int) { return Slot(StreamPlayer().SP_SetSpeed(object_, kFastSpeed)); }
int CKv2Player::Slow(int) { return Slot(StreamPlayer().SP_SetSpeed(object_, kSlowSpeed)); }

int CKv2Player::CapPic(int, const char* path) {
    // When the folder step fails, the library is not asked for a picture at all.
    if (!kvwin::EnsureFolderOf(path)) return 0;
    return Slot(StreamPlayer().SP_CaptureToFile(object_, path));
}

int CKv2Player::SetFileEndMsg(int, HWND, unsigned int) { return 0; }
int CKv2Player::GetFileTime(int) { return 0; }
int CKv2Player::SetPlayPos(int, float) { return 1; }
int CKv2Player::OpenStream(int, const unsigned char*, int, int) { return 1; }

int CKv2Player::PlayStream(int, HWND window) {
    // The window is set before video is enabled, and a failure of either ends the call with 0. The
    // answer to the render switch is not looked at.
    if (StreamPlayer().SP_SetDisplayWindow(object_, window) != kSpOk) return 0;
    if (StreamPlayer().SP_EnableVideo(object_, 1) != kSpOk) return 0;
    StreamPlayer().SP_EnableVideoRender(object_, 1);
    return 1;
}

int CKv2Player::CloseStream(int) {
    // Undoes PlayStream in reverse, rendering first and then video; only the second answer decides
    // the result.
    StreamPlayer().SP_EnableVideoRender(object_, 0);
    return Slot(StreamPlayer().SP_EnableVideo(object_, 0));
}

int CKv2Player::InputData(int, const unsigned char* data, int length, int) {
    const int answer = StreamPlayer().SP_ProcessVideoStreamData(object_, data, length);
    // A full buffer gets its own code, so the caller can tell it from other failures, which all
    // become -1.
    if (answer == kSpOk) return 0;
    return answer == kSpBufferFull ? kPlayerInputFull : -1;
}

// The library hands out no pictures: the callback is refused and nothing of it is kept.
int CKv2Player::SetDecCallback(int, SpooletDecodeCB, void*) {
    decCallback_ = nullptr;
    user_ = nullptr;
    return 0;
}

int CKv2Player::SetFileEndCallback(int, SpooletFileEndCB, void*) { return 0; }
int CKv2Player::RegisterDrawFun(int, PlayerDrawCB, void*) { return 0; }
int CKv2Player::PlaySound(int) { return 0; }
int CKv2Player::StopSound(int) { return 0; }
int CKv2Player::SetVolume(int, uint16_t) { return 1; }
uint16_t CKv2Player::GetVolume(int) { return 0; }
int CKv2Player::SetAudioType(int, int) { return 0; }
int CKv2Player::InputAudioData(int, const unsigned char*, int) { return 0; }
int CKv2Player::StartRecord(int, const char*) { return 0; }
void CKv2Player::StopRecord(int) {}
int CKv2Player::GetLastError(int) { return 0; }

}  // namespace Kv2
}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
