// Camera ids taken from the business threads' fields, which a full id leaves unterminated.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "plugins/Kelda/CameraIdCopy.h"

namespace camera_id_copy_test {

TEST(CameraIdCopyTest, AnIdIsReadAtMostItsFieldsLength) {
    // A full 20-byte id with the next field's bytes right behind it.
    const char field[] = "34020000001310000001TRAILING";
    const struct {
        const char* id;
        const char* text;
    } cases[] = {{nullptr, ""}, {"", ""}, {"3402", "3402"}, {field, "34020000001310000001"}};
    for (const auto& c : cases) {
        EXPECT_EQ(kelda::CameraIdText(c.id), c.text);
        const std::unique_ptr<char[]> copy(kelda::CopyCameraId(c.id));
        EXPECT_STREQ(copy.get(), c.text);
    }
}

}  // namespace camera_id_copy_test
