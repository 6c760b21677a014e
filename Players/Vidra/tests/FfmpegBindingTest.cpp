#include <gtest/gtest.h>

#include <filesystem>

#include "Players/Vidra/FfmpegBinding.h"
#include "Players/Vidra/Vidra.h"
#include "Players/Vidra/tests/MediaFixture.h"

namespace fs = std::filesystem;
using vidratest::TempFolder;

namespace ffmpeg_binding_test {

std::string SystemLibrary(FfmpegBinding::Library library) {
    // Takes the link's target as it is written, so it must be absolute to hold in the temporary
    // folder too.
    return fs::read_symlink(vidratest::ProgramFolder() + "/ffmpeg/" +
                            FfmpegBinding::FileName(library));
}

// A folder of links: the system's libraries, with stand-ins where given.
void Link(const TempFolder& folder, FfmpegBinding::Library library, const std::string& target) {
    fs::create_symlink(target, folder.File(FfmpegBinding::FileName(library)));
}

void LinkSystem(const TempFolder& folder, FfmpegBinding::Library library) {
    Link(folder, library, SystemLibrary(library));
}

std::string Stub(const std::string& name) {
    return vidratest::TestFolder() + "/vidra-stubs/" + name;
}

TEST(FfmpegBinding, InitBindsFromTheFolderBesideTheLibraryAndAgain) {
    // canonical resolves links on both sides, so two spellings of one folder compare equal.
    EXPECT_EQ(fs::canonical(FfmpegBinding::ModuleFolder()),
              fs::canonical(vidratest::ProgramFolder()));
    EXPECT_EQ(Spoolet_Init(), 0);
    EXPECT_EQ(Spoolet_Init(), 0);
    EXPECT_TRUE(FfmpegBinding::Instance().IsBound());
    EXPECT_EQ(Spoolet_RegisterDrawFun(1, nullptr, nullptr), -5);
    EXPECT_EQ(Spoolet_GetLastError(), 0);
}

TEST(FfmpegBinding, StopsAtTheFirstMissingLibraryAndRetriesIt) {
    TempFolder folder;
    FfmpegBinding binding;
    EXPECT_FALSE(binding.BindAll(folder.Path()));
    EXPECT_FALSE(binding.IsLibraryBound(FfmpegBinding::kAvcodec));

    LinkSystem(folder, FfmpegBinding::kAvcodec);
    // The same object tries again: avcodec binds now, and the attempt ends at avformat, whose
    // functions stay null.
    EXPECT_FALSE(binding.BindAll(folder.Path()));
    EXPECT_TRUE(binding.IsLibraryBound(FfmpegBinding::kAvcodec));
    EXPECT_FALSE(binding.IsLibraryBound(FfmpegBinding::kAvformat));
    EXPECT_NE(binding.Api().avcodec_send_packet, nullptr);
    EXPECT_EQ(binding.Api().avformat_open_input, nullptr);

    for (auto library : {FfmpegBinding::kAvformat, FfmpegBinding::kSwresample,
                         FfmpegBinding::kAvutil, FfmpegBinding::kSwscale}) {
        LinkSystem(folder, library);
    }
    EXPECT_TRUE(binding.BindAll(folder.Path()));
    EXPECT_TRUE(binding.IsBound());
}

TEST(FfmpegBinding, AMissingRequiredFunctionFailsEvenWhenNothingCallsIt) {
    // The stand-in avformat has every function but avio_size.
    TempFolder folder;
    LinkSystem(folder, FfmpegBinding::kAvcodec);
    Link(folder, FfmpegBinding::kAvformat, Stub("no-avio-size/libavformat.so.59"));
    FfmpegBinding binding;
    EXPECT_FALSE(binding.BindAll(folder.Path()));
    EXPECT_TRUE(binding.IsLibraryBound(FfmpegBinding::kAvcodec));
    EXPECT_FALSE(binding.IsLibraryBound(FfmpegBinding::kAvformat));
    EXPECT_EQ(binding.Api().av_read_frame, nullptr);
}

TEST(FfmpegBinding, AMissingOptionalFunctionBinds) {
    // The stand-in avutil lacks av_gettime and av_usleep.
    TempFolder folder;
    for (auto library : {FfmpegBinding::kAvcodec, FfmpegBinding::kAvformat,
                         FfmpegBinding::kSwresample, FfmpegBinding::kSwscale}) {
        LinkSystem(folder, library);
    }
    Link(folder, FfmpegBinding::kAvutil, Stub("no-gettime/libavutil.so.57"));
    FfmpegBinding binding;
    EXPECT_TRUE(binding.BindAll(folder.Path()));
    // The absent function reads as null, so code that uses it has to test the pointer first.
    EXPECT_EQ(binding.Api().av_gettime, nullptr);
    EXPECT_NE(binding.Api().av_frame_alloc, nullptr);
}

}  // namespace ffmpeg_binding_test
