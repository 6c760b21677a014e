/*
 * Checks that a DebugOutputCapture collects what any thread passes to OutputDebugStringA while it
 * lives, that the tick count does not step back, and that relative names resolve against the
 * program's folder.
 */
#include "Platform/Win/DebugOutput.h"

#include <gtest/gtest.h>

#include <thread>

#include "Platform/Win/Paths.h"
#include "Platform/Win/TickCount.h"

TEST(DebugOutput, CaptureCollectsTextsFromAnyThread) {
    kvwin::DebugOutputCapture capture;
    OutputDebugStringA("first");
    std::thread([] { OutputDebugStringA("\r\nSokel--->second\r\n"); }).join();
    // A null text adds no entry, so the count below stays at 2.
    OutputDebugStringA(nullptr);
    auto texts = capture.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "first");
    EXPECT_TRUE(capture.Contains("Sokel--->second"));
    capture.Clear();
    EXPECT_TRUE(capture.Texts().empty());
}

TEST(DebugOutput, CaptureEndsWithItsLifetime) {
    auto* capture = new kvwin::DebugOutputCapture;
    delete capture;
    OutputDebugStringA("nobody listens");  // must not touch the freed capture
    kvwin::DebugOutputCapture later;
    EXPECT_TRUE(later.Texts().empty());
}

TEST(TickCount, IsMonotonicMilliseconds) {
    uint64_t a = GetTickCount64();
    uint64_t b = GetTickCount64();
    // Equal values pass, since both calls can fall within one millisecond.
    EXPECT_LE(a, b);

}

TEST(Paths, ProgramFolderHoldsTheRunningTest) {
    std::string folder = kvwin::GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(kvwin::ProgramRelative("x.txt"), folder + "/x.txt");
    EXPECT_EQ(kvwin::ProgramRelative("/abs/x.txt"), "/abs/x.txt");
}
