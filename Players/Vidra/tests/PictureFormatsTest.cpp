// The packed pictures of the decoded-frame callback and the still-picture files.
#include <gtest/gtest.h>

#include <cstdio>

#include "Players/Vidra/BmpWriter.h"
#include "Players/Vidra/FfmpegBinding.h"
#include "Players/Vidra/I420Packer.h"
#include "Players/Vidra/tests/MediaFixture.h"
#include "Players/Vidra/tests/TestPicture.h"

using vidratest::TestPicture;

TEST(I420Packer, PacksPlanesRowByRowWithoutStride) {
    // An odd size: chroma planes of 351 x 240 bytes.
    EXPECT_EQ(I420Packer::PackedBytes(703, 481), 506623);
    TestPicture picture(703, 481, AV_PIX_FMT_YUV420P);
    I420Packer packer;
    ASSERT_TRUE(packer.Pack(picture.frame));
    ASSERT_EQ(packer.Length(), 506623);
    const AVFrame* f = picture.frame;
    const uint8_t* out = packer.Data();
    // Last luma row, first U row, last V byte.
    EXPECT_EQ(0, memcmp(out + 480 * 703, f->data[0] + 480 * f->linesize[0], 703));
    EXPECT_EQ(0, memcmp(out + 703 * 481, f->data[1], 351));
    EXPECT_EQ(out[506622], f->data[2][239 * f->linesize[2] + 350]);
}

TEST(I420Packer, ConvertsOtherLayoutsInsteadOfReadingPastThem) {
    // A single-plane picture has no chroma planes to read.
    TestPicture gray(64, 32, AV_PIX_FMT_GRAY8);
    I420Packer packer;
    ASSERT_TRUE(packer.Pack(gray.frame));
    ASSERT_EQ(packer.Length(), I420Packer::PackedBytes(64, 32));
    EXPECT_EQ(packer.Data()[64 * 32], 128);  // neutral chroma
}

TEST(BmpWriter, RowsArePaddedToFourBytes) {
    EXPECT_EQ(bmp::ImageBytes(352, 288), 304128);
    EXPECT_EQ(bmp::RowBytes(350), 1052);
    EXPECT_EQ(bmp::ImageBytes(350, 288), 302976);

    vidratest::TempFolder folder;
    const std::string path = folder.File("p.bmp");
    std::vector<uint8_t> rows(3 * 3 * 2);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i + 1);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(bmp::WriteBmp24(file, rows.data(), 9, 3, 2));
    std::fclose(file);
    const auto bytes = vidratest::ReadFile(path);
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(bytes[2], 54 + 24);
    // Bottom row first, then three zero bytes of padding.
    EXPECT_EQ(bytes[54], 10);
    EXPECT_EQ(bytes[54 + 9], 0);
    EXPECT_EQ(bytes[54 + 12], 1);
    const auto probed = vidratest::ProbePicture(path);
    EXPECT_EQ(probed.codec, "bmp");
    EXPECT_EQ(probed.width, 3);
    EXPECT_EQ(probed.height, 2);
}
