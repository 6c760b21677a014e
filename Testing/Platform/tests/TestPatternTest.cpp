/*
 * Makes a one-second pattern twice, once plain and once with a filter that paints it black, and
 * compares the luma of the two first pictures. Both pass through files in a temporary folder named
 * after the process id, so test processes running at the same time don't overwrite each other's.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Testing/Platform/TestPattern.h"
#include "Testing/Support/Program.h"

using namespace kvtest;

namespace {

constexpr int kSide = 64;

// The luma of the pattern's first picture, decoded by the ffmpeg program.
std::vector<uint8_t> FirstLuma(const TestPatternSpec& spec, const std::string& folder) {
    const std::string ps = folder + "/pattern.ps";
    const std::string gray = folder + "/first.gray";
    std::string error;
    EXPECT_TRUE(TestPattern::Make(spec, ps, &error)) << error;
    EXPECT_EQ(RunProgram({"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "mpeg", "-i", ps,
                          "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "gray", gray},
                         &error),
              0)
        << error;
    // A failure above is recorded but doesn't return, so a missing file gives an empty vector
    // here; the size checks in the test then stop it.
    std::ifstream in(gray, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

}  // namespace

TEST(TestPattern, DrawsTheFilterOverThePattern) {
    const std::string folder = std::filesystem::temp_directory_path().string() + "/kvtestpattern-" +
                               std::to_string(getpid());
    std::filesystem::create_directories(folder);
    TestPatternSpec spec;
    spec.width = spec.height = kSide;
    spec.seconds = 1;
    const std::vector<uint8_t> plain = FirstLuma(spec, folder);
    spec.filter = "drawbox=x=0:y=0:w=iw:h=ih:color=black:t=fill";
    const std::vector<uint8_t> black = FirstLuma(spec, folder);
    std::filesystem::remove_all(folder);

    ASSERT_EQ(plain.size(), static_cast<size_t>(kSide * kSide));
    ASSERT_EQ(black.size(), plain.size());
    int brightPlain = 0;
    // Counts samples above 64; more than 64 * 64 / 4 = 1024 of the 4096 must be that bright.
    for (uint8_t y : plain) brightPlain += y > 64;
    EXPECT_GT(brightPlain, kSide * kSide / 4);  // the colour bars
    // The bound admits black as 0 (full range) and as 16 (limited range), with a little room for
    // coding error.
    for (uint8_t y : black) ASSERT_LE(y, 24);
}
