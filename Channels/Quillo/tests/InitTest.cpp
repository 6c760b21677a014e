// Start-up of the net interface when one of the layers below cannot start.
#include <gtest/gtest.h>

#include "Channels/Quillo/CQuillo.h"
#include "Channels/Tessel/Tessel.h"
#include "Testing/Support/TempFolder.h"

namespace init_test {

TEST(QuilloInit, AFailingPlayerAdaptorIsReportedAndTheNetMediaLayerIsShutAgain) {
    kvtest::TempFolder empty;  // no player libraries below it
    std::string root = empty.Path() + "/";
    const long result = CQuillo::Init(root.data());
    EXPECT_LT(result, 0);
    long err = 0;
    CQuillo* quillo = CQuillo::CreateInterface(2, 0, "127.0.0.1", 0, &err);
    ASSERT_NE(quillo, nullptr) << err;
    EXPECT_EQ(quillo->QueryCamera(), kTesselErrNotInitialised);
    CQuillo::DestroyInterface(quillo);
}

}  // namespace init_test
