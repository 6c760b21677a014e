// The dialogs' check of a typed name: only white space, of any kind, counts as none.
#include <gtest/gtest.h>

#include "plugins/Common/TypedText.h"

namespace typed_text_test {

TEST(TypedText, OnlyWhiteSpaceIsBlank) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},         {" ", true},       {" \t\r\n\v\f", true}, {"a", false},
        {"  方案 ", false}, {"\t0\n", false}, {"\xa1\xa1", false},  // a GBK full-width space is text
    };
    for (const auto& [text, blank] : cases)
        EXPECT_EQ(IsBlankText(text), blank) << '"' << text << '"';
}

}  // namespace typed_text_test
