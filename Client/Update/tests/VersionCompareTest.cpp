// The version rules that decide whether a package is offered.
#include <gtest/gtest.h>

#include "Client/Update/VersionCompare.h"

namespace version_compare_test {

// Checks the version rules with tables of inputs and expected results. Each Case holds a local and
// a server version with the expected answers of two separate questions: whether the server's is
// newer and whether the two are incompatible. Neither answer implies the other, so both are
// checked for every row.
struct Case {
    const char* local;
    const char* server;
    bool newer;
    bool incompatible;
};

TEST(VersionCompare, TableOfWorkedExamples) {
    const Case cases[] = {
        {"8.0.6.5131", "8.0.6.5200", true, false},
        {"8.0.6.5131", "8.0.10.1", true, false},
        {"8.0.6.5131", "8.0.6", false, false},
        {"8.0.6.5131", "8.0.6.5131", false, false},
        {"8.0.6.5131", "8.0.0.1", false, false},
        {"8.0.6.5131", "7.0.9.9", false, false},
        {"8.0.6.5131", "8.1.6.5131", true, true},
        {"8.0.6.5131", "8.0", false, true},
        {"8.0.6.5131", "8.1.0.0", true, true},
        {"8.0.6.5131", "7.9.0.0", false, true},
        {"8.0.6.5131", "8.0.7.0", true, false},
        {"10.0.1.1", "9.0.2.0", false, false},
        {"8.0.11.1111", "8.0.11.01111", false, false},
        {"8.0.11.1111", "8.0.12.0", true, false},
        {"8.0.11.1111", "8.0.11", false, false},
        {"8.0.11.1111", "8.0.12", true, false},
        {"8.0.11.1111", "8.0.11.1111x", false, false},
        {"8.0.11.1111", "8", false, true},
        {"8", "9", true, false},
        {"8.0", "8.1", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvupdate::IsNewerVersion(c.local, c.server), c.newer)
            << c.local << " vs " << c.server;
        EXPECT_EQ(kvupdate::IsIncompatibleVersion(c.local, c.server), c.incompatible)
            << c.local << " vs " << c.server;
    }
}

TEST(VersionCompare, AComponentBeyondIntMakesTheVersionUnreadable) {
    // The rows sit on both sides of the int limits, 2147483647 and -2147483648. Range decides
    // here, not tidy form: an empty component and a trailing letter still pass.
    const struct {
        const char* version;
        bool readable;
    } cases[] = {
        {"8.0.6.5131", true},
        {"8.2147483647.0.1", true},
        {"8.2147483648.0.1", false},
        {"8.4294967296.0.1", false},
        {"8.0.0.99999999999999999999", false},
        {"8.-2147483648.0.0", true},
        {"8.-2147483649.0.0", false},
        {"8.0.11.1111x", true},
        {"8..1", true},
        {"4294967296", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvupdate::IsReadableVersion(c.version), c.readable) << c.version;
}

}  // namespace version_compare_test
