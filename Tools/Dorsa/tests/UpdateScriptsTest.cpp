/*
 * Checks which version a script's name stands for and which scripts a database of a given version
 * runs. The fixture writes files into a temporary folder and joins the collected names into one
 * string. One comparison therefore covers both the choice and the order.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "Testing/Support/TempFolder.h"
#include "Tools/Dorsa/ScriptVersion.h"
#include "Tools/Dorsa/UpdateScripts.h"

TEST(ScriptVersionTest, TakesTheNameAfterTheFirstUnderscoreWithoutItsExtension) {
    const struct {
        const char* name;
        const char* version;
    } cases[] = {
        {"update_8.0.11.02.sql", "8.0.11.02"},
        {"8.0.12.sql", "8.0.12"},
        {"8.2.sql", "8.2"},
        {"a_b_9.1.sql", "b_9.1"},
        {"compatabile.sql", "0"},
    };
    // Only the first underscore cuts: "a_b_9.1.sql" gives "b_9.1". Without one the name counts
    // from its start, and "compatabile.sql" gives "0".
    for (const auto& c : cases) EXPECT_EQ(ScriptVersionFromName(c.name), c.version) << c.name;
}

class UpdateScriptsTest : public ::testing::Test {
protected:
    void Add(const std::string& name) { std::ofstream(folder_.File(name)) << "select 1;"; }
    std::string Collected(const std::string& dbVersion) {
        std::string names;
        // Drops the folder and the slash after it, leaving the bare name.
        for (const UpdateScript& script : CollectUpdateScripts(folder_.Path(), dbVersion))
            names += script.path.substr(folder_.Path().size() + 1) + " ";
        return names;
    }
    kvtest::TempFolder folder_;
};

TEST_F(UpdateScriptsTest, RunsOnlyNewerVersionsInVersionOrder) {
    Add("b_8.0.12.sql");
    Add("a_8.0.11.02000.sql");
    Add("a_8.0.11.01111.sql");
    EXPECT_EQ(Collected("8.0.11.01111"), "a_8.0.11.02000.sql b_8.0.12.sql ");
    // Components are numbers: a leading zero changes nothing.
    EXPECT_EQ(Collected("8.0.11.1111"), "a_8.0.11.02000.sql b_8.0.12.sql ");
}

TEST_F(UpdateScriptsTest, TenComesAfterNine) {
    Add("u_10.0.sql");
    EXPECT_EQ(Collected("9.0"), "u_10.0.sql ");
}

TEST_F(UpdateScriptsTest, KeepsTheFirstByNameOfEqualVersions) {
    // Added before "a_8.1.sql", so the order of creation cannot explain the result.
    Add("b_8.1.sql");
    Add("a_8.1.sql");
    Add("8.2.sql");
    EXPECT_EQ(Collected("8.0"), "a_8.1.sql 8.2.sql ");
}

// Its version "0" is below 8.0, so it is never newer.
TEST_F(UpdateScriptsTest, NeverTakesTheCompatibilityScriptForANumberedDatabase) {
    Add("compatabile.sql");
    Add("note.txt");
    EXPECT_EQ(Collected("8.0"), "");
}
