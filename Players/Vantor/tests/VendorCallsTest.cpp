// Each vendor player makes exactly its calls, with their arguments, to its library.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Players/Vantor/Vantor.h"
#include "Platform/VendorPlayers/tests/StandInMedia.h"
#include "Players/Vantor/tests/VantorTestSupport.h"
#include "Testing/Support/TempFolder.h"

using namespace vantortest;

namespace vendor_calls_test {

// These callbacks do nothing: the tests look at whether a pointer or null reached the library,
// which the records write as "ptr" and "null".
void Decoded(int, unsigned char*, int, int, int, void*) {}
void Framed(int, AVFrame*, int, int, void*) {}
void Ended(int, void*) {}
void Drawn(int, void*, void*) {}

// One call to the adaptor with the answer and the library calls it must produce. An empty list of
// calls is a claim too: the library must not be touched.
struct Step {
    std::function<int()> call;
    int answer;
    std::vector<std::string> calls;  // the library's record of the step
};

// Runs the steps in order on one player, so each starts from the state the steps before it left:
// an input step, for example, may depend on an earlier open. A failed expectation does not stop
// the run, so one wrong step can make later ones fail as well; read the first failure first.
void RunSteps(const StandInLog& log, const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        // Steps are counted from 1 in failure messages, in the order of the table.
        SCOPED_TRACE("step " + std::to_string(i + 1));
        // Clearing the record leaves forced answers in place, so a test can call Force before
        // RunSteps and have it take effect in the first step.
        log.Clear();
        EXPECT_EQ(steps[i].call(), steps[i].answer);
        EXPECT_EQ(log.Calls(), steps[i].calls);
    }
}

// Writes two lowercase digits per byte, the high half first, as the records show a stream head:
// 'I' is 0x49 and becomes "49".
std::string Hex(const unsigned char* bytes, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < n; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0xF];
    }
    return hex;
}

// The expected records below spell this number out as "1", so a test whose player got another
// handle would fail throughout.
constexpr int h = 1;  // the first handle of a fresh registry
// Appears as the 0 at the end of the recorded play calls.
constexpr HWND kWindow = 0;

// Gives each test a fresh registry, a block of input, a stream head and variables for the adaptor
// to write into. The callbacks get the address of user_, which is recorded as "ptr" without its
// value.
class VendorCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitPlayers(FakeVidraPath()), 0);
        for (int i = 0; i < 100; ++i) block_[i] = static_cast<unsigned char>(i);
        for (int i = 0; i < 40; ++i) head_[i] = static_cast<unsigned char>(i);
        // Replaces the first four counting bytes, so the head reads 49 4d 4b 48 04 05 and so on up
        // to 27 in hexadecimal. A head passed on unchanged can be recognized in the record by
        // these bytes.
        head_[0] = 'I', head_[1] = 'M', head_[2] = 'K', head_[3] = 'H';
    }
    // Clears the record before creating the player, so a test can read afterwards what the
    // creation itself called. The handle is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    int Create(int type, const StandInLog& log) {
        log.Clear();
        const int handle = Player_CreatePlayer(type);
        EXPECT_EQ(handle, h);
        return handle;
    }
    std::string Path(const std::string& name) const { return folder_.File(name); }

    kvtest::TempFolder folder_;
    unsigned char block_[100];
    unsigned char head_[40];
    int user_ = 0;
    // Starts at -1, so that a time of 0 written by the adaptor can be told from no write at all.
    int seconds_ = -1;
    int size_[2] = {};
    float fps_ = 0;
};

// Two kinds of -6 appear in this table. With a recorded call, as for Player_SetPlayPos on a
// stream, the library was asked and the request failed. With an empty record, as for
// Player_SetAudioType, the adaptor refused without asking. Changing a player so that it forwards
// such a call breaks the second kind even if the answer stays the same.
TEST_F(VendorCallsTest, PlayCtrl) {
    const StandInLog& log = PlayCtrlLog();
    Create('c', log);
    // The record step expects no library call at all, neither at the start nor at the stop. A
    // second start while the first is still running is refused with -6.
    const std::string record = Path("hik/record.ps");
    // The 5000 asked for reaches the library as 1280000, and opening an already open stream
    // answers 0 without a second call. Switching the sound on takes three calls in a fixed order:
    // the sound itself, the volume at 65535 and the wave level at 100. Player_GetPlayFPS likewise
    // asks for the frame number before the frame rate.
    RunSteps(
        log,
        {
            {[&] { return Player_OpenStream(h, head_, 40, 5000); },
             0,
             {"PlayM4_SetStreamOpenMode(1,1)",
              "PlayM4_OpenStream(1," + Hex(head_, 40) + ",40,1280000)"}},
            {[&] { return Player_OpenStream(h, head_, 40, 5000); }, 0, {}},
            {[&] { return Player_PlayStream(h, kWindow); }, 0, {"PlayM4_Play(1,0)"}},
            {[&] { return Player_InputData(h, block_, 100, 1); },
             0,
             {"PlayM4_InputData(1,ptr,100)"}},
            {[&] { return Player_Pause(h, 1); }, 0, {"PlayM4_Pause(1,1)"}},
            {[&] { return Player_Pause(h, 0); }, 0, {"PlayM4_Pause(1,0)"}},
            {[&] { return Player_Fast(h); }, 0, {"PlayM4_Fast(1)"}},
            {[&] { return Player_Slow(h); }, 0, {"PlayM4_Slow(1)"}},
            {[&] { return Player_SetPlayPos(h, 0.5f); }, -6, {"PlayM4_SetPlayPos(1,0.5)"}},
            {[&] { return Player_SetFileEndMsg(h, 256, 1025); },
             0,
             {"PlayM4_SetFileEndMsg(1,256,1025)"}},
            {[&] { return Player_GetFileTime(h, &seconds_); }, 0, {"PlayM4_GetFileTime(1)"}},
            {[&] { return Player_PlaySound(h); },
             0,
             {"PlayM4_PlaySound(1)", "PlayM4_SetVolume(1,65535)", "PlayM4_AdjustWaveAudio(1,100)"}},
            {[&] { return Player_GetVolume(h); }, 65535, {"PlayM4_GetVolume(1)"}},
            {[&] { return Player_StopSound(h); }, 0, {"PlayM4_StopSound()"}},
            {[&] { return Player_SetDecCallback(h, &Decoded, &user_); },
             0,
             {"PlayM4_SetDecCallBackMend(1,ptr,ptr)"}},
            {[&] { return Player_SetFileEndCallback(h, &Ended, &user_); },
             0,
             {"PlayM4_SetFileEndCallback(1,ptr,ptr)"}},
            {[&] { return Player_RegisterDrawFun(h, &Drawn, &user_); },
             0,
             {"PlayM4_RegisterDrawFun(1,ptr,ptr)"}},
            {[&] { return Player_SetAVFrameCallback(h, &Framed, &user_); }, -6, {}},
            {[&] { return Player_SetAudioType(h, 1); }, -6, {}},
            {[&] { return Player_InputAudioData(h, block_, 100); }, -6, {}},
            {[&] { return Player_GetResolution(h, size_); },
             -6,
             {"PlayM4_GetPictureSize(1,ptr,ptr)"}},
            {[&] { return Player_GetPlayFPS(h, &fps_); },
             0,
             {"PlayM4_GetCurrentFrameNum(1)", "PlayM4_GetCurrentFrameRate(1)"}},
            {[&] { return Player_GetDecodeFPS(h, &fps_); }, -6, {}},
            {[&] { return Player_StartRecord(h, record.c_str()); }, 0, {}},
            {[&] { return Player_StartRecord(h, record.c_str()); }, -6, {}},
            {[&] {
                 // The answer of this step is the lambda's own 0, so what is tested here is the
                 // record: stopping must not reach the library.
                 Player_StopRecord(h);
                 return 0;
             },
             0,
             {}},
            {[&] { return Player_Stop(h); }, 0, {"PlayM4_Stop(1)"}},
            {[&] { return Player_CloseStream(h); }, 0, {"PlayM4_CloseStream(1)"}},
            // The library lets go of what it was given for this player.
            {[&] { return Player_DestoryPlayer(h); },
             0,
             {"PlayM4_SetDecCallBackMend(1,null,null)", "PlayM4_SetFileEndCallback(1,null,null)",
              "PlayM4_RegisterDrawFun(1,null,null)"}},
        });
    // The variable began at -1, so the 0 shows that the time was really written.
    EXPECT_EQ(seconds_, 0);
}

// Each failing file call has its own code: -505 for opening, -506 for playing and -507 for
// closing. Playing is still tried after the failed open, and the deflash setting goes out before
// the play call.
TEST_F(VendorCallsTest, PlayCtrlFiles) {
    const StandInLog& log = PlayCtrlLog();
    Create('c', log);
    // Nothing creates this file, so the library cannot open it.
    const std::string file = Path("missing.mpg");
    RunSteps(log, {
                      {[&] { return Player_OpenFile(h, file.c_str()); },
                       -505,
                       {"PlayM4_OpenFile(1," + file + ")"}},
                      {[&] { return Player_PlayFile(h, kWindow); },
                       -506,
                       {"PlayM4_SetDeflash(1,1)", "PlayM4_Play(1,0)"}},
                      {[&] { return Player_CloseFile(h); }, -507, {"PlayM4_CloseFile(1)"}},
                  });
    // A refused callback is forgotten, and not handed back at the end.
    log.Force("PlayM4_SetDecCallBackMend", 2);
    // The forced answer 2 counts as a refusal although it is not zero. A player that tested for
    // nonzero would take the callback as set and hand back a null at the end, which the next step
    // rules out with its empty record.
    EXPECT_EQ(Player_SetDecCallback(h, &Decoded, &user_), -6);
    RunSteps(log, {{[&] { return Player_DestoryPlayer(h); }, 0, {}}});
}

// Follows the same path as PlayCtrl but with this library's own habits: the sound goes through the
// "Share" calls and sets no volume, and recording is done by the library, so start and stop both
// show up in the record.
TEST_F(VendorCallsTest, Dhplay) {
    const StandInLog& log = DhplayLog();
    Create('d', log);
    const std::string picture = Path("dh/still.bmp");
    const std::string record = Path("dh/record.dav");
    // The name alone has 260 characters, and the folder in front makes the path longer still.
    const std::string longRecord = Path(std::string(260, 'r'));
    // The stream is opened here without a head: null and 0 go through as they are, after the open
    // mode is set to 0. A picture name without a folder, "still.bmp", is refused before any call,
    // while the full path does reach the library. The spelling "PLAY_RigisterDrawFun" is the name
    // the library records, so correcting it here would break the match.
    RunSteps(
        log,
        {
            {[&] { return Player_OpenStream(h, nullptr, 0, 5000); },
             0,
             {"PLAY_SetStreamOpenMode(1,0)", "PLAY_OpenStream(1,null,0,1280000)"}},
            {[&] { return Player_PlayStream(h, kWindow); }, 0, {"PLAY_Play(1,0)"}},
            {[&] { return Player_InputData(h, block_, 100, 0); }, 0, {"PLAY_InputData(1,ptr,100)"}},
            {[&] { return Player_Pause(h, 1); }, 0, {"PLAY_Pause(1,1)"}},
            {[&] { return Player_Fast(h); }, 0, {"PLAY_Fast(1)"}},
            {[&] { return Player_Slow(h); }, 0, {"PLAY_Slow(1)"}},
            {[&] { return Player_SetPlayPos(h, 0.5f); }, -6, {"PLAY_SetPlayPos(1,0.5)"}},
            {[&] { return Player_SetFileEndMsg(h, 256, 1025); },
             0,
             {"PLAY_SetFileEndMsg(1,256,1025)"}},
            {[&] { return Player_GetFileTime(h, &seconds_); }, 0, {"PLAY_GetFileTime(1)"}},
            {[&] { return Player_PlaySound(h); }, 0, {"PLAY_PlaySoundShare(1)"}},
            {[&] { return Player_StopSound(h); }, 0, {"PLAY_StopSoundShare(1)"}},
            {[&] { return Player_GetVolume(h); }, 65535, {"PLAY_GetVolume(1)"}},
            {[&] { return Player_SetDecCallback(h, &Decoded, &user_); },
             0,
             {"PLAY_SetDecCallBackEx(1,ptr,ptr)"}},
            {[&] { return Player_SetFileEndCallback(h, &Ended, &user_); },
             0,
             {"PLAY_SetFileEndCallBack(1,ptr,ptr)"}},
            {[&] { return Player_RegisterDrawFun(h, &Drawn, &user_); },
             0,
             {"PLAY_RigisterDrawFun(1,ptr,ptr)"}},
            {[&] { return Player_CapPic(h, picture.c_str()); },
             -6,
             {"PLAY_CatchPic(1," + picture + ")"}},
            {[&] { return Player_CapPic(h, "still.bmp"); }, -6, {}},
            {[&] { return Player_StartRecord(h, record.c_str()); },
             0,
             {"PLAY_StartDataRecord(1," + record + ",0)"}},
            {[&] {
                 // Unlike in PlayCtrl, the stop must show up as a library call, since the library
                 // is doing the recording.
                 Player_StopRecord(h);
                 return 0;
             },
             0,
             {"PLAY_StopDataRecord(1)"}},
            // Too long for the record path: refused, not cut.
            {[&] { return Player_StartRecord(h, longRecord.c_str()); }, -6, {}},
            {[&] { return Player_GetResolution(h, size_); }, -6, {}},
            {[&] { return Player_GetPlayFPS(h, &fps_); }, -6, {}},
            {[&] { return Player_Stop(h); }, 0, {"PLAY_Stop(1)"}},
            {[&] { return Player_CloseStream(h); }, 0, {"PLAY_CloseStream(1)"}},
            {[&] { return Player_DestoryPlayer(h); },
             0,
             {"PLAY_SetDecCallBackEx(1,null,null)", "PLAY_SetFileEndCallBack(1,null,null)",
              "PLAY_RigisterDrawFun(1,null,null)"}},
        });
}

// Input that the library refuses is sorted by the library's last error, and a play that fails must
// not leave the stream open.
TEST_F(VendorCallsTest, DhplayInputCodesAndFailedPlay) {
    const StandInLog& log = DhplayLog();
    Create('d', log);
    // The stream must be open for this: without it, input is answered with -1305 before the
    // library is asked, and the forced errors would not be reached.
    ASSERT_EQ(Player_OpenStream(h, nullptr, 0, 0), 0);
    struct Case {
        int lastError;
        int code;
    };
    // Error 9 gives -1306 and 11 gives 102. Error 4 gives -1305, and so does 3, which stands here
    // for a code without a mapping of its own.
    for (const Case c : {Case{4, -1305}, Case{9, -1306}, Case{11, 102}, Case{3, -1305}}) {
        // An answer of 0 makes the call fail once, and the last argument sets the error the
        // adaptor then reads.
        log.Force("PLAY_InputData", 0, 1, c.lastError);
        EXPECT_EQ(Player_InputData(h, block_, 100, 1), c.code) << c.lastError;
    }
    // The failed play is followed by closing the stream, so the record holds two calls although
    // the caller made one and sees just -502.
    log.Force("PLAY_Play", 0);
    RunSteps(log, {{[&] { return Player_PlayStream(h, kWindow); },
                    -502,
                    {"PLAY_Play(1,0)", "PLAY_CloseStream(1)"}}});
}

// A negative length must be stopped in the adaptor, both before and after a stream is open. The
// empty records matter more than the codes, which differ between the two players.
TEST_F(VendorCallsTest, NegativeLengthsNeverReachALibrary) {
    struct Case {
        int type;
        const StandInLog& log;
    };
    for (const Case c : {Case{'c', PlayCtrlLog()}, Case{'d', DhplayLog()}}) {
        SCOPED_TRACE(static_cast<char>(c.type));
        Create(c.type, c.log);
        // Before a stream is open, input to the 'c' player is answered with 0 and to the 'd'
        // player with -1305. The refused open leaves both still closed.
        RunSteps(c.log, {
                            {[&] { return Player_OpenStream(h, head_, -1, 0); }, -501, {}},
                            {[&] { return Player_InputData(h, block_, -100, 1); },
                             c.type == 'c' ? 0 : -1305,
                             {}},
                        });
        // With an open stream the length itself is the reason for the refusal, and now both
        // players answer -1305.
        ASSERT_EQ(Player_OpenStream(h, nullptr, 0, 0), 0);
        RunSteps(c.log, {{[&] { return Player_InputData(h, block_, -100, 1); }, -1305, {}}});
        // Closing and destroying the player lets the next round get handle 1 again, which Create
        // expects.
        Player_CloseStream(h);
        Player_DestoryPlayer(h);
    }
}

// This player does not pass on the head it was given: the 40 bytes of head_ are replaced by a
// fixed head of 60 bytes. Input is accepted with 0 but goes nowhere until the first play, even
// with the stream already open.
TEST_F(VendorCallsTest, NetPlaySDK) {
    const StandInLog& log = NetPlayLog();
    Create('e', log);
    const std::string picture = Path("kv3/still.bmp");
    const std::string record = Path("kv3/record.mp4");
    // The fixed head, byte for byte: "LAUNCHDIGITAL", 1, "DIVX", 0, 352, 288, 85, 1, 1, 24, 16000.
    const std::string head =
        "4c41554e43484449474954414c000000"
        "01000000"
        "44495658"
        "00000000"
        "600120015500010001001800"
        "803e0000"
        "00000000000000000000000000000000";
    // The position 0.5 is passed on as 50, a percentage. The volume is answered with 0 without
    // asking the library. Of the three callbacks only the decode callback was accepted, so at the
    // end only that one is set back to null. Stopping after the stream is closed still calls the
    // library and reports its failure as -508.
    RunSteps(log,
             {
                 {[&] { return Player_InputData(h, block_, 100, 1); }, 0, {}},
                 {[&] { return Player_OpenStream(h, head_, 40, 5000); },
                  0,
                  {"LC_PLAYM4_OpenStream(1," + head + ",60)"}},
                 {[&] { return Player_InputData(h, block_, 100, 1); }, 0, {}},
                 {[&] { return Player_PlayStream(h, kWindow); },
                  0,
                  {"LC_PLAYM4_Initial(0)", "LC_PLAYM4_Play(1,0)"}},
                 {[&] { return Player_InputData(h, block_, 100, 1); },
                  0,
                  {"LC_PLAYM4_InputData(1,ptr,100)"}},
                 {[&] { return Player_Pause(h, 1); }, 0, {"LC_PLAYM4_Pause(1,1)"}},
                 {[&] { return Player_Fast(h); }, 0, {"LC_PLAYM4_Fast(1)"}},
                 {[&] { return Player_Slow(h); }, 0, {"LC_PLAYM4_Slow(1)"}},
                 {[&] { return Player_SetPlayPos(h, 0.5f); }, -6, {"LC_PLAYM4_SetPlayPos(1,50)"}},
                 {[&] { return Player_SetFileEndMsg(h, 256, 1025); },
                  0,
                  {"LC_PLAYM4_SetFileEndMsgWnd(1,256,1025)"}},
                 {[&] { return Player_PlaySound(h); }, 0, {"LC_PLAYM4_PlaySound(1)"}},
                 {[&] { return Player_StopSound(h); }, 0, {"LC_PLAYM4_StopSound(1)"}},
                 {[&] { return Player_GetVolume(h); }, 0, {}},
                 {[&] { return Player_SetDecCallback(h, &Decoded, &user_); },
                  0,
                  {"LC_PLAYM4_SetDecodeCallBack(1,ptr,ptr)"}},
                 {[&] { return Player_SetFileEndCallback(h, &Ended, &user_); }, -6, {}},
                 {[&] { return Player_RegisterDrawFun(h, &Drawn, &user_); }, -6, {}},
                 {[&] { return Player_CapPic(h, picture.c_str()); },
                  -6,
                  {"LC_PLAYM4_CapPic(1," + picture + ")"}},
                 {[&] { return Player_StartRecord(h, record.c_str()); },
                  0,
                  {"LC_PLAYM4_StartMp4Capture(1," + record + ")"}},
                 {[&] {
                      // The 0 is supplied by the lambda; the step checks that the running capture
                      // is ended in the library.
                      Player_StopRecord(h);
                      return 0;
                  },
                  0,
                  {"LC_PLAYM4_StopMp4Capture(1)"}},
                 {[&] { return Player_GetResolution(h, size_); }, -6, {}},
                 {[&] { return Player_CloseStream(h); }, 0, {"LC_PLAYM4_CloseStream(1)"}},
                 // Fed from the first play on, also after the stream closed.
                 {[&] { return Player_InputData(h, block_, 100, 1); },
                  -1305,
                  {"LC_PLAYM4_InputData(1,ptr,100)"}},
                 {[&] { return Player_Stop(h); }, -508, {"LC_PLAYM4_Stop(1)"}},
                 {[&] { return Player_DestoryPlayer(h); },
                  0,
                  {"LC_PLAYM4_SetDecodeCallBack(1,null,null)"}},
             });
}

TEST_F(VendorCallsTest, NetPlaySDKFileTimeIsInMilliseconds) {
    const StandInLog& log = NetPlayLog();
    Create('e', log);
    // Must come before RunSteps, whose first step uses up this one forced answer.
    log.Force("LC_PLAYM4_GetFileTime", 90500);
    RunSteps(log,
             {{[&] { return Player_GetFileTime(h, &seconds_); }, 0, {"LC_PLAYM4_GetFileTime(1)"}}});
    // 90500 milliseconds are 90.5 seconds, and the half second is dropped.
    EXPECT_EQ(seconds_, 90);
    const std::string file = Path("missing.ts");
    // The failing calls give the same codes as in PlayCtrlFiles, but here LC_PLAYM4_Initial goes
    // ahead of the play call.
    RunSteps(log, {
                      {[&] { return Player_OpenFile(h, file.c_str()); },
                       -505,
                       {"LC_PLAYM4_OpenFile(1," + file + ")"}},
                      {[&] { return Player_PlayFile(h, kWindow); },
                       -506,
                       {"LC_PLAYM4_Initial(0)", "LC_PLAYM4_Play(1,0)"}},
                      {[&] { return Player_CloseFile(h); }, -507, {"LC_PLAYM4_CloseFile(1)"}},
                  });
}

// This player has no files: opening, playing and closing one fail with their usual codes without a
// call. Several other requests, such as pausing or setting the position, are answered with 0
// although the library hears nothing of them, so a 0 from this player does not prove an effect.
TEST_F(VendorCallsTest, StreamPlayerWrapper) {
    const StandInLog& log = StreamPlayerLog();
    Create('a', log);
    // Has to be checked before RunSteps, which clears the record at its first step. The library's
    // player is made and set up at creation, not when a stream opens.
    EXPECT_EQ(log.Calls(), (std::vector<std::string>{"SP_CreatePlayer()", "SP_Init(1,1,0,0,1)"}));
    const std::string picture = Path("kv2/still.bmp");
    // Opening the stream calls nothing; the window, the video and the rendering are set up when it
    // plays. Closing switches the last two off in the reverse order, rendering before video. Fast
    // and slow are fixed speeds of 2 and 0.5. At the end SP_Fini must come before
    // SP_DestroyPlayer, both on the player made at creation.
    RunSteps(
        log,
        {
            {[&] { return Player_OpenFile(h, picture.c_str()); }, -505, {}},
            {[&] { return Player_PlayFile(h, kWindow); }, -506, {}},
            {[&] { return Player_CloseFile(h); }, -507, {}},
            {[&] { return Player_OpenStream(h, nullptr, 0, 0); }, 0, {}},
            {[&] { return Player_PlayStream(h, kWindow); },
             0,
             {"SP_SetDisplayWindow(1,0)", "SP_EnableVideo(1,1)", "SP_EnableVideoRender(1,1)"}},
            {[&] { return Player_InputData(h, block_, 100, 1); },
             0,
             {"SP_ProcessVideoStreamData(1,ptr,100)"}},
            {[&] { return Player_Pause(h, 1); }, 0, {}},
            {[&] { return Player_Fast(h); }, 0, {"SP_SetSpeed(1,2)"}},
            {[&] { return Player_Slow(h); }, 0, {"SP_SetSpeed(1,0.5)"}},
            {[&] { return Player_SetPlayPos(h, 0.5f); }, 0, {}},
            {[&] { return Player_SetFileEndMsg(h, 256, 1025); }, -6, {}},
            {[&] { return Player_GetFileTime(h, &seconds_); }, 0, {}},
            {[&] { return Player_CapPic(h, picture.c_str()); },
             -6,
             {"SP_CaptureToFile(1," + picture + ")"}},
            {[&] { return Player_SetDecCallback(h, &Decoded, &user_); }, -6, {}},
            {[&] { return Player_PlaySound(h); }, -6, {}},
            {[&] { return Player_GetVolume(h); }, 0, {}},
            {[&] { return Player_StartRecord(h, picture.c_str()); }, -6, {}},
            {[&] { return Player_GetResolution(h, size_); }, -6, {}},
            {[&] { return Player_Stop(h); }, 0, {}},
            {[&] { return Player_CloseStream(h); },
             0,
             {"SP_EnableVideoRender(1,0)", "SP_EnableVideo(1,0)"}},
            {[&] { return Player_DestoryPlayer(h); }, 0, {"SP_Fini(1)", "SP_DestroyPlayer(1)"}},
        });
    // The time is written as 0 without asking the library; the variable held -1 before.
    EXPECT_EQ(seconds_, 0);
}

// The library's answer to the input is translated: -6 becomes 102, the same code Dhplay gives for
// its error 11, and the other two failures tried become -1. No stream is opened first, which shows
// that this player passes input on without waiting for an open or a play.
TEST_F(VendorCallsTest, StreamPlayerWrapperInputCodes) {
    const StandInLog& log = StreamPlayerLog();
    Create('a', log);
    struct Case {
        long answer;
        int code;
    };
    for (const Case c : {Case{-6, 102}, Case{-2, -1}, Case{-1, -1}}) {
        log.Force("SP_ProcessVideoStreamData", c.answer);
        EXPECT_EQ(Player_InputData(h, block_, 100, 1), c.code) << c.answer;
    }
}

// Opening the stream only sets the decoder parameters. The library's player is made when playing
// starts and released again by the stop or the close, so one adaptor player can go through several
// of them. Destroying it afterwards finds nothing left to release and makes no call.
TEST_F(VendorCallsTest, HH5PlayerSDK) {
    const StandInLog& log = HH5PlayerLog();
    Create('f', log);
    const std::string picture = Path("ws/still.bmp");
    // Pausing with 1 and 0 are two different library calls, pause and resume, and the value 2 is
    // answered with 0 without either. The two closes record the same calls but answer differently:
    // the first comes after a stop that already released the player and gives -504, the second
    // follows a new play directly and gives 0.
    RunSteps(
        log,
        {
            {[&] { return Player_OpenStream(h, head_, 40, 5000); },
             0,
             {"HH5PLAYER_SetDecoderParam(0,0,0)"}},
            {[&] { return Player_PlayStream(h, kWindow); },
             0,
             {"HH5PLAYER_InitPlayer(1,0)", "HH5PLAYER_OpenStream(1)"}},
            {[&] { return Player_InputData(h, block_, 100, 1); },
             0,
             {"HH5PLAYER_PutDecStreamDataEx(1,ptr,100,0,ptr)"}},
            {[&] { return Player_Pause(h, 1); }, 0, {"HH5PLAYER_Pause(1)"}},
            {[&] { return Player_Pause(h, 0); }, 0, {"HH5PLAYER_Resume(1)"}},
            {[&] { return Player_Pause(h, 2); }, 0, {}},
            {[&] { return Player_Fast(h); }, 0, {"HH5PLAYER_FastPlay(1,200)"}},
            {[&] { return Player_Slow(h); }, -6, {}},
            {[&] { return Player_SetPlayPos(h, 0.5f); }, -6, {"HH5PLAYER_SetPlayPosition(1,0.5)"}},
            {[&] { return Player_CapPic(h, picture.c_str()); },
             -6,
             {"HH5PLAYER_CaptureOnePicture(1,ptr,ptr)"}},
            {[&] { return Player_SetFileEndMsg(h, 256, 1025); }, -6, {}},
            {[&] { return Player_GetFileTime(h, &seconds_); }, 0, {}},
            {[&] { return Player_SetDecCallback(h, &Decoded, &user_); }, -6, {}},
            {[&] { return Player_PlaySound(h); }, -6, {}},
            {[&] { return Player_GetVolume(h); }, 0, {}},
            {[&] { return Player_StartRecord(h, picture.c_str()); }, -6, {}},
            {[&] { return Player_GetResolution(h, size_); }, -6, {}},
            // Stop answers what its two calls did.
            {[&] { return Player_Stop(h); },
             0,
             {"HH5PLAYER_Stop(1)", "HH5PLAYER_ReleasePlayer(1)"}},
            {[&] { return Player_CloseStream(h); },
             -504,
             {"HH5PLAYER_CloseStream(1)", "HH5PLAYER_ReleasePlayer(1)"}},
            {[&] { return Player_PlayStream(h, kWindow); },
             0,
             {"HH5PLAYER_InitPlayer(1,0)", "HH5PLAYER_OpenStream(1)"}},
            {[&] { return Player_CloseStream(h); },
             0,
             {"HH5PLAYER_CloseStream(1)", "HH5PLAYER_ReleasePlayer(1)"}},
            {[&] { return Player_DestoryPlayer(h); }, 0, {}},
        });
}

// Shows when a failure comes to light. Opening a file only keeps its name and answers 0 even for a
// missing one; the error follows as -506 when the file is played.
TEST_F(VendorCallsTest, HH5PlayerSDKFiles) {
    const StandInLog& log = HH5PlayerLog();
    Create('f', log);
    const std::string file = Path("missing.mpg");
    // Used up by the first step, so the later steps get the library's own answers.
    log.Force("HH5PLAYER_OpenStream", -1);
    // After either failed play the record ends with HH5PLAYER_ReleasePlayer, which undoes the
    // HH5PLAYER_InitPlayer made just before. Without it a failed play would leave a library player
    // behind.
    RunSteps(log,
             {
                 {[&] { return Player_PlayStream(h, kWindow); },
                  -502,
                  {"HH5PLAYER_InitPlayer(1,0)", "HH5PLAYER_OpenStream(1)",
                   "HH5PLAYER_ReleasePlayer(1)"}},
                 {[&] { return Player_OpenFile(h, file.c_str()); }, 0, {}},
                 {[&] { return Player_PlayFile(h, kWindow); },
                  -506,
                  {"HH5PLAYER_InitPlayer(1,0)", "HH5PLAYER_OpenStreamFileM(1," + file + ",1,ptr)",
                   "HH5PLAYER_ReleasePlayer(1)"}},
                 // The open kept the file and succeeded: so does its close, once.
                 {[&] { return Player_CloseFile(h); }, 0, {}},
                 {[&] { return Player_CloseFile(h); }, -507, {}},
             });
}

// The counterpart of the missing file: with one that opens, HH5PLAYER_Play follows the open, and
// nothing is released until the stop.
TEST_F(VendorCallsTest, HH5PlayerSDKClosesAGoodFile) {
    const StandInLog& log = HH5PlayerLog();
    Create('f', log);
    const std::string file = standin::ProgramStreamFile({"blue", 160, 120, 1.0, false});
    // The stop has already released the library's player, so closing the file calls nothing and
    // still answers 0, because the adaptor was keeping the name. Destroying the player then has no
    // work left in the library either.
    RunSteps(log,
             {
                 {[&] { return Player_OpenFile(h, file.c_str()); }, 0, {}},
                 {[&] { return Player_PlayFile(h, kWindow); },
                  0,
                  {"HH5PLAYER_InitPlayer(1,0)", "HH5PLAYER_OpenStreamFileM(1," + file + ",1,ptr)",
                   "HH5PLAYER_Play(1)"}},
                 {[&] { return Player_Stop(h); },
                  0,
                  {"HH5PLAYER_Stop(1)", "HH5PLAYER_ReleasePlayer(1)"}},
                 {[&] { return Player_CloseFile(h); }, 0, {}},
                 {[&] { return Player_DestoryPlayer(h); }, 0, {}},
             });
}

}  // namespace vendor_calls_test
