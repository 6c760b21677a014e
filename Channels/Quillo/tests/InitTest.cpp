// Start-up of the net interface when one of the layers below cannot start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Channels/Quillo/CQuillo.h"
#include "Channels/Tessel/Tessel.h"
#include "Testing/Support/TempFolder.h"

namespace init_test {

// In a process of its own: player libraries once loaded stay loaded.
bool FailedInitLeavesTheNetMediaLayerShut() {
    kvtest::TempFolder empty;  // no player libraries below it
    std::string root = empty.Path() + "/";
    if (CQuillo::Init(root.data()) >= 0) return false;
    long err = 0;
    CQuillo* quillo = CQuillo::CreateInterface(2, 0, "127.0.0.1", 0, &err);
    if (quillo == nullptr) return false;
    const bool shut = quillo->QueryCamera() == kTesselErrNotInitialised;
    CQuillo::DestroyInterface(quillo);
    return shut;
}

TEST(QuilloInit, AFailingPlayerAdaptorIsReportedAndTheNetMediaLayerIsShutAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FailedInitLeavesTheNetMediaLayerShut() ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
}

}  // namespace init_test
