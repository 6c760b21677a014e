/*
 * Checks the user type lookup against its shared map: it misses while the map has no entry,
 * succeeds once a caller adds one, and refuses a buffer that is too small.
 */
#include <gtest/gtest.h>

#include "Business/DictionaryService.h"

namespace dictionary_service_test {

TEST(DictionaryServiceTest, FindsOnlyWhatACallerPutInAndOnlyWhenItFits) {
    char buffer[16] = "unchanged";
    EXPECT_TRUE(DictionaryService::Init());
    EXPECT_FALSE(DictionaryService::FindUserTypeName(nullptr, 16, 2));
    EXPECT_FALSE(DictionaryService::FindUserTypeName(buffer, sizeof buffer, 2));
    (*DictionaryService::GetUserTypeMap())[2] = "operator";
    // "operator" needs 9 bytes with its terminator, so it fits in 16 but not in the 8 of small,
    // which must stay unchanged.
    EXPECT_TRUE(DictionaryService::FindUserTypeName(buffer, sizeof buffer, 2));
    EXPECT_STREQ("operator", buffer);
    EXPECT_FALSE(DictionaryService::FindUserTypeName(buffer, sizeof buffer, 3));
    char small[8] = "small";
    EXPECT_FALSE(DictionaryService::FindUserTypeName(small, sizeof small, 2));
    EXPECT_STREQ("small", small);
    // The map is shared through static access, so the entry is removed to keep it from reaching
    // other tests.
    DictionaryService::GetUserTypeMap()->clear();
}

}  // namespace dictionary_service_test
