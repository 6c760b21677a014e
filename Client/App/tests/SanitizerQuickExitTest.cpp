// A test program ends by quick_exit; in a sanitized build a leak must still fail its run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Client/TestSupport/SanitizerQuickExit.h"

namespace {

#if defined(KV_TEST_ASAN)
constexpr int kLeakExitCode = 23;
#else
constexpr int kLeakExitCode = 0;
#endif

[[gnu::noinline]] void LeakBytes(std::size_t size) {
    char* volatile bytes = new char[size];
    bytes[0] = 1;
    bytes = nullptr;
}

TEST(SanitizerQuickExit, ALeakFailsARunThatEndsByQuickExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LeakBytes(1234);
            std::quick_exit(0);
        },
        ::testing::ExitedWithCode(kLeakExitCode), "");
}

TEST(SanitizerQuickExit, ARunWithoutLeaksEndsWithItsOwnCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::quick_exit(3), ::testing::ExitedWithCode(3), "");
}

}  // namespace
