// The path check, the split it uses and the case-blind comparison of the configuration pages.
#include <gtest/gtest.h>

#include "plugins/Cavel/PathHelpers.h"

namespace cavel_path_helpers_test {

using cavel::CompareNoCase;
using cavel::IsValidPath;
using cavel::SplitString;
using cavel::WithFinalSlash;

// Tests the text helpers with plain values, so no window or business object is needed. IsValidPath
// judges the pieces that SplitString makes, and the pages compare folders with CompareNoCase once
// WithFinalSlash has given both the same ending.
TEST(PathHelpers, IsValidPathRefusesOnlyTheCharactersNoFolderNameHolds) {
    struct Case {
        const char* path;
        bool valid;
    } const cases[] = {
        {"/", true},         {"//srv/share", true}, {"rec/day", true},  {"/home/op/录像/", true},
        {"", false},         {"/a:b", false},       {"/x?y", false},    {"/a|b", false},
        {"C:/rec", false},   {"/a*b", false},       {"/a\"b", false},   {"/a<b>", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidPath(c.path), c.valid) << c.path;
}

TEST(PathHelpers, SplitStringKeepsInnerEmptyPiecesAndDropsAnEmptyTail) {
    std::vector<std::string> pieces;
    // The first slash ends a, the second an empty piece and the third b; nothing follows it, so
    // there is no fourth piece.
    SplitString("a//b/", '/', pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "b"}));
    pieces.clear();
    SplitString("", '/', pieces);
    EXPECT_TRUE(pieces.empty());
    SplitString("/x", '/', pieces);
    EXPECT_EQ(pieces, (std::vector<std::string>{"", "x"}));
}

TEST(PathHelpers, CompareNoCaseIgnoresLetterCaseButNotLength) {
    EXPECT_EQ(CompareNoCase("/Rec/Day/", "/rec/DAY/"), 0);
    // A missing slash makes two texts differ, so it is added before folders are compared.
    EXPECT_NE(CompareNoCase("/rec", "/rec/"), 0);
    EXPECT_NE(CompareNoCase("/rec/a", "/rec/b"), 0);
    EXPECT_EQ(CompareNoCase("录像", "录像"), 0);
}

TEST(PathHelpers, AFolderEndsWithOneSlash) {
    EXPECT_EQ(WithFinalSlash("/rec"), "/rec/");
    EXPECT_EQ(WithFinalSlash("/rec/"), "/rec/");
    // The root already ends with its slash.
    EXPECT_EQ(WithFinalSlash("/"), "/");
}

}  // namespace cavel_path_helpers_test
