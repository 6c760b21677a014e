// The binding of the player library: tried again while it fails, all twenty names or none,
// loaded once when complete. Runs first: a complete binding stays for the whole program.
#include <gtest/gtest.h>

#include <filesystem>

#include "FilePlayer/Binding/PlayerBinding.h"
#include "FilePlayer/tests/SpooletTestSupport.h"

namespace spooletest {
namespace {

// These tests run with no usable player library, which is possible only until some test in the
// same process has bound it completely. Attempts are measured as differences of a load counter
// that runs for the whole program.
class BindingWithoutLibrary : public SpooletTest {
protected:
    // Set in the constructor because gtest runs that before SetUp.
    BindingWithoutLibrary() { withPlayer_ = false; }
};

TEST_F(BindingWithoutLibrary, EachOfTheSixteenWindowsTriesToLoadItAgain) {
    if (PlayerLibrary().complete) GTEST_SKIP() << "bound by an earlier test of this run";
    const int before = spoolet::PlayerLibraryLoadCount();
    MakeMain();
    // Every video window tries the binding once while it is created, as a failed attempt is not
    // remembered.
    EXPECT_EQ(spoolet::PlayerLibraryLoadCount() - before, 16);
    EXPECT_FALSE(PlayerLibrary().complete);
    EXPECT_EQ(PlayerLibrary().Spoolet_OpenFile, nullptr);
}

TEST_F(BindingWithoutLibrary, ALibraryWithoutOneOfTheNamesBindsNothing) {
    if (PlayerLibrary().complete) GTEST_SKIP() << "bound by an earlier test of this run";
    std::filesystem::create_directories(dir_ + "player/Vidra");
    std::filesystem::copy_file(KV_FAKE_PLAYER_LIBRARY, dir_ + "player/Vidra/Vidra.so");
    const int before = spoolet::PlayerLibraryLoadCount();
    EXPECT_FALSE(BindPlayerLibrary());
    // The second call has to open the library again, hence two loads.
    EXPECT_FALSE(BindPlayerLibrary());
    EXPECT_EQ(spoolet::PlayerLibraryLoadCount() - before, 2);
    // The table stays empty as a whole, so no caller can meet a half-filled one.
    EXPECT_EQ(PlayerLibrary().Spoolet_Init, nullptr);
    EXPECT_EQ(PlayerLibrary().Spoolet_InputAudioData, nullptr);
}

TEST_F(SpooletTest, ACompleteBindingIsLoadedOnce) {
    EXPECT_TRUE(BindPlayerLibrary());
    // Counted after the first binding, so neither the sixteen windows nor another call may add a
    // load.
    const int loads = spoolet::PlayerLibraryLoadCount();
    MakeMain();
    EXPECT_TRUE(BindPlayerLibrary());
    EXPECT_EQ(spoolet::PlayerLibraryLoadCount(), loads);
    EXPECT_NE(PlayerLibrary().Spoolet_GetLastError, nullptr);
}

}  // namespace
}  // namespace spooletest
