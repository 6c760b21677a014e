// Handles, the factory by type, the player states and the answers of the adaptor itself.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <string>

#include "Platform/Win/DebugOutput.h"
#include "Players/Vantor/PlayerLibrary.h"
#include "Players/Vantor/Vantor.h"
#include "Players/Vantor/tests/VantorTestSupport.h"
#include "Testing/Support/TempFolder.h"

using namespace vantortest;

namespace registry_test {

// Matches a whole recorded call, arguments included, anywhere in the record.
bool Contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class RegistryTest : public ::testing::Test {
protected:
    // A new Player_Init gives an empty registry, so the first handle in each test body is 1. A
    // failed assertion here keeps the body from running.
    void SetUp() override { ASSERT_EQ(InitPlayers(FakeVidraPath()), 0); }
};

// Must run before any successful Player_Init in the program, because a registry cannot be taken
// away again. When another test came first, the test skips instead of failing.
TEST(BeforeInitTest, EveryHandleCallAnswersAsWithoutARegistry) {
    if (BoundBefore()) GTEST_SKIP() << "needs a test program without Player_Init before";
    EXPECT_EQ(Player_CreatePlayer('c'), -5);
    EXPECT_EQ(Player_DestoryPlayer(1), -5);
    EXPECT_EQ(Player_OpenStream(1, nullptr, 0, 0), -5);
    EXPECT_EQ(Player_InputData(1, nullptr, 0, 1), -5);
    EXPECT_EQ(Player_GetResolution(1, nullptr), -5);
    // The refusal -5 shows up as an unsigned 16-bit number: 65536 - 5 = 65531.
    EXPECT_EQ(Player_GetVolume(1), 65531);
    EXPECT_EQ(Player_StartRecord(1, "/tmp/x"), -6);
    Player_StopRecord(1);
    EXPECT_EQ(SetVideoRenderType(0), -5);
    std::list<int> types;
    Player_DecoderCapacity(types);
    // The list needs no registry: 36 types from 0 to 35 and 8 single ones make 44, as spelled out
    // in TheDecoderListIsAppended.
    EXPECT_EQ(types.size(), 44u);
}

// Walks one root through three states, in this order: Kv3 absent, Kv3 with a library that lacks
// the entry points, Kv3 complete. The order matters because what a Player_Init has bound stays
// bound.
TEST(BindingTest, EveryLibraryMustBeFoundWithEveryEntryPoint) {
    if (BoundBefore()) GTEST_SKIP() << "needs a test program without Player_Init before";
    kvtest::TempFolder folder;
    namespace fs = std::filesystem;
    const fs::path root = folder.Path();
    const fs::path bin = RootFolder();
    fs::create_directories(root / "player" / "Vidra");
    // Kv3 is left out here, so that its place can first hold the empty library and later the real
    // link.
    for (const char* vendor : {"HIK", "DH", "Kv2", "NetView"})
        fs::create_directory_symlink(bin / "player" / vendor, root / "player" / vendor);
    fs::create_symlink(FakeVidraPath(), root / "player" / "Vidra" / "Vidra.so");
    kvwin::DebugOutputCapture capture;

    // Without the separator, "player/HIK" lands beside the root, where nothing is.
    EXPECT_EQ(Init(folder.Path().c_str()), -1003);
    EXPECT_FALSE(capture.Contains("CP_Init success"));

    // A NetPlaySDK of no entry points: the libraries before it are bound, those after are
    // not tried, and no registry is made.
    fs::create_directories(root / "player" / "Kv3");
    fs::copy_file(EmptyLibraryPath(), root / "player" / "Kv3" / "NetPlaySDK.so");
    const std::string base = folder.Path() + "/";
    EXPECT_EQ(Init(base.c_str()), -1003);
    EXPECT_TRUE(capture.Contains("CP_Init success"));
    // RTLD_NOLOAD gives a handle only for a library already in the process, so null shows that DH
    // was not even opened. The path through bin names the same file as the link under the root.
    EXPECT_EQ(dlopen((bin / "player" / "DH" / "dhplay.so").c_str(), RTLD_NOW | RTLD_NOLOAD),
              nullptr);
    // The failed Init left no registry, hence -5 and not a handle.
    EXPECT_EQ(Player_CreatePlayer(0), -5);

    // The whole set: the next Player_Init binds the rest.
    fs::remove(root / "player" / "Kv3" / "NetPlaySDK.so");
    // The folder can go only once it is empty, so the library is removed first. The link below
    // then takes the same name.
    fs::remove(root / "player" / "Kv3");
    fs::create_directory_symlink(bin / "player" / "Kv3", root / "player" / "Kv3");
    EXPECT_EQ(Init(base.c_str()), 0);
    EXPECT_EQ(Player_CreatePlayer(0), 1);
}

// Free handles wait in a queue. After 2 and then 1 are given back, the next two players get 2 and
// 1, and the third gets the new number 4 because nothing is waiting.
TEST_F(RegistryTest, HandlesGivenBackAreReusedOldestFirst) {
    ASSERT_EQ(Player_CreatePlayer(0), 1);
    ASSERT_EQ(Player_CreatePlayer(0), 2);
    ASSERT_EQ(Player_CreatePlayer(0), 3);
    EXPECT_EQ(Player_DestoryPlayer(2), 0);
    EXPECT_EQ(Player_DestoryPlayer(1), 0);
    EXPECT_EQ(Player_CreatePlayer(0), 2);
    EXPECT_EQ(Player_CreatePlayer(0), 1);
    EXPECT_EQ(Player_CreatePlayer(0), 4);

    // Unknown and twice-destroyed handles are no error and go back only once.
    EXPECT_EQ(Player_DestoryPlayer(99), 0);
    EXPECT_EQ(Player_DestoryPlayer(3), 0);
    EXPECT_EQ(Player_DestoryPlayer(3), 0);
    // Had 99 been queued, it would come out here before 3. Had 3 been queued twice, the next line
    // would get 3 again instead of 5.
    EXPECT_EQ(Player_CreatePlayer(0), 3);
    EXPECT_EQ(Player_CreatePlayer(0), 5);
    EXPECT_EQ(Player_Pause(99, 1), -5);
}

TEST_F(RegistryTest, TheTypeChoosesThePlayer) {
    struct Case {
        int type;
        const StandInLog& log;
        std::string call;  // what Player_Fast makes of handle 1
    };
    // The letters a, c, d, e and f pick a vendor library. The other values tried, among them 'b',
    // a negative number and 1000, end at the common player.
    const Case cases[] = {
        {'a', StreamPlayerLog(), "SP_SetSpeed(1,2)"},
        {'c', PlayCtrlLog(), "PlayM4_Fast(1)"},
        {'d', DhplayLog(), "PLAY_Fast(1)"},
        {'e', NetPlayLog(), "LC_PLAYM4_Fast(1)"},
        {'f', HH5PlayerLog(), "HH5PLAYER_FastPlay(1,200)"},
        {'b', VidraLog(), "Spoolet_FastPlay(1)"},
        {96, VidraLog(), "Spoolet_FastPlay(1)"},
        {0, VidraLog(), "Spoolet_FastPlay(1)"},
        {35, VidraLog(), "Spoolet_FastPlay(1)"},
        {72, VidraLog(), "Spoolet_FastPlay(1)"},
        {77, VidraLog(), "Spoolet_FastPlay(1)"},
        {-7, VidraLog(), "Spoolet_FastPlay(1)"},
        {1000, VidraLog(), "Spoolet_FastPlay(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int handle = Player_CreatePlayer(c.type);
        ASSERT_EQ(handle, 1);
        // Drops what creating the player recorded, so that the match below comes from Player_Fast.
        c.log.Clear();
        Player_Fast(handle);
        EXPECT_TRUE(Contains(c.log.Calls(), c.call));
        // Giving the handle back lets the next round get 1 again, the number written into the
        // expected calls.
        EXPECT_EQ(Player_DestoryPlayer(handle), 0);
    }
}

TEST_F(RegistryTest, AStoppedPlayerTakesNoInputUntilItsStreamOpensAgain) {
    const int handle = Player_CreatePlayer(0);
    const unsigned char data[10] = {};
    ASSERT_EQ(Player_OpenStream(handle, nullptr, 0, 0), 0);
    // Forces one answer only, as times defaults to 1. The 102 passes through to the caller
    // unchanged.
    VidraLog().Force("Spoolet_InputSteam", 102);
    EXPECT_EQ(Player_InputData(handle, data, 10, 0), 102);
    ASSERT_EQ(Player_Stop(handle), 0);
    VidraLog().Clear();
    // The refusal comes from the adaptor itself: the library's record stays empty.
    EXPECT_EQ(Player_InputData(handle, data, 10, 1), -5);
    EXPECT_TRUE(VidraLog().Calls().empty());
    // A failed stop leaves the state as it was.
    ASSERT_EQ(Player_OpenStream(handle, nullptr, 0, 0), 0);
    // The -1 turns into -508, and the player still counts as open, so the next input is taken.
    VidraLog().Force("Spoolet_StopPlay", -1);
    EXPECT_EQ(Player_Stop(handle), -508);
    EXPECT_EQ(Player_InputData(handle, data, 10, 1), 0);
    // Closing changes no state.
    ASSERT_EQ(Player_CloseStream(handle), 0);
    EXPECT_EQ(Player_InputData(handle, data, 10, 1), 0);
}

TEST_F(RegistryTest, VolumeAndRecordAnswersWithoutAPlayer) {
    // For an unknown handle the answer is 65536 - 6 = 65530, one less than the 65531 given when
    // there is no registry at all.
    EXPECT_EQ(Player_GetVolume(42), 65530);
    EXPECT_EQ(Player_StartRecord(42, "/tmp/record"), -6);
    Player_StopRecord(42);
    EXPECT_EQ(Player_GetFileTime(42, nullptr), -5);
}

TEST_F(RegistryTest, TheDecoderListIsAppended) {
    // The 7 already in the list must stay in front, and the appended range brings a second 7:
    // entries are neither cleared nor merged.
    std::list<int> types = {7};
    Player_DecoderCapacity(types);
    std::list<int> expected = {7};
    for (int t = 0; t <= 35; ++t) expected.push_back(t);
    for (int t : {72, 77, 96, 97, 98, 99, 100, 101}) expected.push_back(t);
    EXPECT_EQ(types, expected);
}

// The accepted range is 0 to 2; -1 and 3 are the values just outside it.
TEST_F(RegistryTest, RenderTypesOfTheCommonPlayerAreAccepted) {
    for (int type : {0, 1, 2}) EXPECT_EQ(SetVideoRenderType(type), 0) << type;
    for (int type : {-1, 3, 100}) EXPECT_EQ(SetVideoRenderType(type), -1) << type;
}

TEST_F(RegistryTest, ASecondInitStartsTheCommonPlayerAgainWithAnEmptyRegistry) {
    const int handle = Player_CreatePlayer('c');
    ASSERT_EQ(handle, 1);
    VidraLog().Clear();
    kvwin::DebugOutputCapture capture;
    ASSERT_EQ(InitPlayers(FakeVidraPath()), 0);
    // The whole record must be this one call, so a repeated Init starts the common player once and
    // does not end it first.
    EXPECT_EQ(VidraLog().Calls(), std::vector<std::string>{"Spoolet_Init()"});
    EXPECT_TRUE(capture.Contains("CP_Init success"));
    // The handle belonged to the registry that was replaced, so it is unknown now, and numbering
    // starts again at 1.
    EXPECT_EQ(Player_Pause(handle, 1), -5);
    EXPECT_EQ(Player_CreatePlayer('c'), 1);

    // A null root keeps the root; one too long is refused and changes nothing.
    ASSERT_EQ(Init(nullptr), 0);
    const std::string root = NOVU::TRIVO::PLAY::BaseFolder();
    // The folder in use is the linked temporary root, not the program folder itself.
    EXPECT_NE(root, RootFolder());
    EXPECT_EQ(root.back(), '/');
    const std::string tooLong(260, 'r');
    EXPECT_EQ(Init(tooLong.c_str()), -1003);
    EXPECT_EQ(NOVU::TRIVO::PLAY::BaseFolder(), root);

    // With the libraries bound, a failing start of the common player alone is enough for -1003.
    VidraLog().Force("Spoolet_Init", -16);
    EXPECT_EQ(Init(nullptr), -1003);
    EXPECT_TRUE(capture.Contains("CP_Init failed"));
}

// Three calls of Player_Fini lead to a single Spoolet_Fini, even with a new Init between them. No
// earlier test in the program may call Player_Fini, or the first recorded entry would be missing.
TEST_F(RegistryTest, FiniEndsTheCommonPlayerOncePerProgram) {
    VidraLog().Clear();
    EXPECT_EQ(Player_Fini(), 0);
    EXPECT_EQ(Player_Fini(), 0);
    ASSERT_EQ(InitPlayers(FakeVidraPath()), 0);
    EXPECT_EQ(Player_Fini(), 0);
    EXPECT_EQ(VidraLog().Calls(), (std::vector<std::string>{"Spoolet_Fini()", "Spoolet_Init()"}));
    // The registry stays.
    EXPECT_EQ(Player_CreatePlayer(0), 1);
}

}  // namespace registry_test
