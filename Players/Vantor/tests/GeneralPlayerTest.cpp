// The general player: each operation is one call of the common player with the handle as the
// port, and the common player's answer mapped to the adaptor's codes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Players/Vantor/Vantor.h"
#include "Players/Vantor/tests/VantorTestSupport.h"

using namespace vantortest;

namespace general_player_test {

// Empty on purpose: the fake only logs that a pointer came, as "ptr", and never calls them.
void Decoded(int, unsigned char*, int, int, int, void*) {}
void Framed(int, AVFrame*, int, int, void*) {}
void Ended(int, void*) {}
void Drawn(int, void*, void*) {}

// Gives each test a new player over the fake. The handle has to be 1 because the expected records
// spell the port out, as in "Spoolet_FastPlay(1)".
class GeneralPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitPlayers(FakeVidraPath()), 0);
        // 98 is the character code of 'b'.
        handle_ = Player_CreatePlayer(98);
        ASSERT_EQ(handle_, 1);
        // Drops what the initialising recorded, so that a test can compare the whole list of calls
        // with its own.
        VidraLog().Clear();
    }
    int handle_ = 0;
};

// Runs each case twice on the same player: once left to succeed, once with the common player
// forced to fail.
TEST_F(GeneralPlayerTest, EachOperationIsOneCallOfTheCommonPlayer) {
    const unsigned char bytes[40] = {'I', 'M', 'K', 'H'};
    int size[2] = {};
    float fps = 0;
    int user = 0;
    const int h = handle_;
    struct Case {
        std::function<int()> call;
        std::string expected;  // the common player's record of the call
        // Must be the name the fake logs, or the forced answer would reach no call and the second
        // run would answer 0.
        const char* function;  // forced to fail
        // Opening, playing, closing and stopping have codes of their own, from -501 to -508; the
        // other operations share -6.
        int failure;           // what the adaptor answers then
    };
    // The lambdas capture the locals above by reference, so the table can't outlive this function.
    const Case cases[] = {
        {[&] { return Player_OpenFile(h, "/media/a.mp4"); }, "Spoolet_OpenFile(1,/media/a.mp4)",
         "Spoolet_OpenFile", -505},
        {[&] { return Player_PlayFile(h, 300); }, "Spoolet_PlayFile(1,300)", "Spoolet_PlayFile",
         -506},
        {[&] { return Player_CloseFile(h); }, "Spoolet_CloseFile(1)", "Spoolet_CloseFile", -507},
        {[&] { return Player_Stop(h); }, "Spoolet_StopPlay(1)", "Spoolet_StopPlay", -508},
        {[&] { return Player_Pause(h, 1); }, "Spoolet_PausePlay(1,1)", "Spoolet_PausePlay", -6},
        {[&] { return Player_Fast(h); }, "Spoolet_FastPlay(1)", "Spoolet_FastPlay", -6},
        {[&] { return Player_Slow(h); }, "Spoolet_SlowPlay(1)", "Spoolet_SlowPlay", -6},
        {[&] { return Player_CapPic(h, "/pictures/p.bmp"); },
         "Spoolet_CapturePicture(1,/pictures/p.bmp)", "Spoolet_CapturePicture", -6},
        {[&] { return Player_SetPlayPos(h, 0.25f); }, "Spoolet_SetPlayPos(1,0.25)",
         "Spoolet_SetPlayPos", -6},
        {[&] { return Player_OpenStream(h, bytes, 40, 1 << 20); }, "Spoolet_OpenStream(1)",
         "Spoolet_OpenStream", -501},
        {[&] { return Player_PlayStream(h, 300); }, "Spoolet_PlayStream(1,300)",
         "Spoolet_PlayStream", -502},
        {[&] { return Player_CloseStream(h); }, "Spoolet_CloseStream(1)", "Spoolet_CloseStream",
         -504},
        {[&] { return Player_SetDecCallback(h, &Decoded, &user); },
         "Spoolet_SetDecodeCB(1,ptr,ptr)", "Spoolet_SetDecodeCB", -6},
        {[&] { return Player_SetAVFrameCallback(h, &Framed, &user); },
         "Spoolet_SetAVFrameCB(1,ptr,ptr)", "Spoolet_SetAVFrameCB", -6},
        {[&] { return Player_SetFileEndCallback(h, &Ended, &user); },
         "Spoolet_SetFileEndCB(1,ptr,ptr)", "Spoolet_SetFileEndCB", -6},
        {[&] { return Player_PlaySound(h); }, "Spoolet_PlayAudio(1)", "Spoolet_PlayAudio", -6},
        {[&] { return Player_StopSound(h); }, "Spoolet_StopAudio(1)", "Spoolet_StopAudio", -6},
        {[&] { return Player_SetAudioType(h, 3); }, "Spoolet_SetAudioType(1,3)",
         "Spoolet_SetAudioType", -6},
        {[&] { return Player_InputAudioData(h, bytes, 40); }, "Spoolet_InputAudioData(1,ptr,40)",
         "Spoolet_InputAudioData", -6},
        {[&] { return Player_StartRecord(h, "/records/r.ps"); },
         "Spoolet_StartRecord(1,/records/r.ps)", "Spoolet_StartRecord", -6},
        {[&] { return Player_GetResolution(h, size); }, "Spoolet_GetResolution(1,ptr)",
         "Spoolet_GetResolution", -6},
        {[&] { return Player_GetPlayFPS(h, &fps); }, "Spoolet_GetPlayFPS(1,ptr)",
         "Spoolet_GetPlayFPS", -6},
        {[&] { return Player_GetDecodeFPS(h, &fps); }, "Spoolet_GetDecodeFPS(1,ptr)",
         "Spoolet_GetDecodeFPS", -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        VidraLog().Clear();
        EXPECT_EQ(c.call(), 0);
        // Comparing the whole list also catches an extra call, not just a missing or wrong one.
        EXPECT_EQ(VidraLog().Calls(), std::vector<std::string>{c.expected});
        // -3 is in no case's failure column, so an answer passed on unmapped would be noticed. For
        // Player_OpenFile, for example, -3 has to come back as -505. Each case forces a different
        // function, so a forced answer can't spill into a later case.
        VidraLog().Force(c.function, -3);
        EXPECT_EQ(c.call(), c.failure);
    }
    // Written by the first, successful run of Player_GetResolution; the forced run returned before
    // touching the array.
    EXPECT_EQ(size[0], 352);
    EXPECT_EQ(size[1], 288);
}

TEST_F(GeneralPlayerTest, AnswersOfTheCommonPlayerPassThrough) {
    const unsigned char bytes[10] = {};
    EXPECT_EQ(Player_InputData(handle_, bytes, 10, 1), 0);
    EXPECT_EQ(VidraLog().Calls(), std::vector<std::string>{"Spoolet_InputSteam(1,ptr,10,1)"});
    // Unlike the operations in the table above, feeding data hands each code back as it is,
    // positive or negative, because the caller has to tell a full buffer from an error.
    for (int code : {102, -1, -5, -1306}) {
        VidraLog().Force("Spoolet_InputSteam", code);
        EXPECT_EQ(Player_InputData(handle_, bytes, 10, 0), code);
    }

    EXPECT_EQ(Player_GetVolume(handle_), 7000);
    VidraLog().Force("Spoolet_GetVolume", 10000);
    EXPECT_EQ(Player_GetVolume(handle_), 10000);
    VidraLog().Force("Spoolet_GetVolume", -1);  // no sound: a 16-bit answer
    // -1 cut to 16 unsigned bits is 65536 - 1 = 65535, so a caller can't find a failure here by
    // looking for a negative number.
    EXPECT_EQ(Player_GetVolume(handle_), 65535);

    int seconds = -1;
    EXPECT_EQ(Player_GetFileTime(handle_, &seconds), 0);
    EXPECT_EQ(seconds, 75);
    VidraLog().Force("Spoolet_GetFileTime", -1);
    // The failed query still answers 0. The fake leaves the variable alone when forced, so its
    // change from 75 to 0 is the adaptor's doing: a failure shows only as a time of 0.
    EXPECT_EQ(Player_GetFileTime(handle_, &seconds), 0);
    EXPECT_EQ(seconds, 0);

    VidraLog().Clear();
    // Player_StopRecord's result isn't looked at; the log is what shows that the call went
    // through.
    Player_StopRecord(handle_);
    EXPECT_EQ(VidraLog().Calls(), std::vector<std::string>{"Spoolet_StopRecord(1)"});
}

TEST_F(GeneralPlayerTest, WhatTheCommonPlayerLacksFails) {
    // Refused before the common player is reached, as the empty log shows.
    EXPECT_EQ(Player_SetFileEndMsg(handle_, 300, 0x400), -6);
    EXPECT_TRUE(VidraLog().Calls().empty());
    // Its drawing registration is refused, so it is here.
    EXPECT_EQ(Player_RegisterDrawFun(handle_, &Drawn, nullptr), -6);
    EXPECT_EQ(VidraLog().Calls(), std::vector<std::string>{"Spoolet_RegisterDrawFun(1,ptr,null)"});
    // A query without a place for its answer reaches nobody.
    VidraLog().Clear();
    // The fake would write through the null pointer, so the adaptor has to turn the query away
    // first.
    EXPECT_EQ(Player_GetResolution(handle_, nullptr), -6);
    EXPECT_EQ(Player_GetPlayFPS(handle_, nullptr), -6);
    EXPECT_TRUE(VidraLog().Calls().empty());
}

// Even with a stream open and playing, destroying makes no call on the port. Whoever wants the
// port stopped and closed has to call Player_Stop and Player_CloseStream beforehand.
TEST_F(GeneralPlayerTest, DestroyingThePlayerLeavesItsPortAlone) {
    ASSERT_EQ(Player_OpenStream(handle_, nullptr, 0, 0), 0);
    ASSERT_EQ(Player_PlayStream(handle_, 0), 0);
    // Leaves out the open and the play, so that only calls made by the destroying would be found.
    VidraLog().Clear();
    EXPECT_EQ(Player_DestoryPlayer(handle_), 0);
    EXPECT_TRUE(VidraLog().Calls().empty());
}

}  // namespace general_player_test
