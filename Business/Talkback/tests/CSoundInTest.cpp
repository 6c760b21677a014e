/*
 * Checks microphone capture against a fake sound backend, with no hardware. Blocks pushed into the
 * fake are read by CSoundIn and handed to a collector, which copies them under its lock and wakes
 * the waiting test. The cases cover the conditions for opening, the order of the blocks, and
 * closing while no data arrives.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Business/Talkback/CSoundIn.h"
#include "Business/Talkback/TalkbackAudio.h"
#include "Platform/Audio/FakePcmBackend.h"

namespace c_sound_in_test {

struct Blocks {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::string> blocks;  // guarded by lock

    // Copies the bytes, because the buffer behind data is reused for later blocks.
    static void Take(char* data, unsigned long length, void* user) {
        auto* self = static_cast<Blocks*>(user);
        std::lock_guard<std::mutex> guard(self->lock);
        self->blocks.emplace_back(data, length);
        self->arrived.notify_all();
    }
    // Gives up after ten seconds and returns false, so a lost block fails the test instead of
    // hanging it.
    bool WaitFor(size_t count) {
        std::unique_lock<std::mutex> lock(this->lock);
        return arrived.wait_for(lock, std::chrono::seconds(10),
                                [&] { return blocks.size() >= count; });
    }
};

TEST(CSoundIn, RefusesToOpenWithoutCallbackOrTwice) {
    kvaudio::FakePcmBackend backend;
    CSoundIn in(backend);
    EXPECT_FALSE(in.Open(talkback::VoiceFormat(), 6, 1280));
    Blocks blocks;
    in.SetCaptureCallback(&Blocks::Take, &blocks);
    EXPECT_TRUE(in.Open(talkback::VoiceFormat(), 6, 1280));
    EXPECT_FALSE(in.Open(talkback::VoiceFormat(), 6, 1280));
    // The refused second open must not leave another stream behind: the count stays at one.
    EXPECT_EQ(backend.OpenStreams(), 1);
}

TEST(CSoundIn, HandsEachFilledBufferToTheCallbackInOrder) {
    kvaudio::FakePcmBackend backend;
    CSoundIn in(backend);
    Blocks blocks;
    in.SetCaptureCallback(&Blocks::Take, &blocks);
    ASSERT_TRUE(in.Open(talkback::VoiceFormat(), 6, 1280));
    // More blocks than buffers: the buffers are reused in turn.
    for (char c = 'a'; c < 'a' + 8; ++c) backend.PushCapture(std::string(1280, c).data(), 1280);
    ASSERT_TRUE(blocks.WaitFor(8));
    // The checks below read the vector without its lock, so the capture has to be ended first.
    in.Close();
    ASSERT_EQ(blocks.blocks.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(blocks.blocks[i], std::string(1280, static_cast<char>('a' + i))) << i;
}

TEST(CSoundIn, CloseWakesTheReaderAndFreesTheDeviceTwiceOver) {
    kvaudio::FakePcmBackend backend;
    CSoundIn in(backend);
    Blocks blocks;
    in.SetCaptureCallback(&Blocks::Take, &blocks);
    ASSERT_TRUE(in.Open(talkback::VoiceFormat(), 6, 1280));
    in.Close();  // the reader waits on a device that delivers nothing
    in.Close();
    EXPECT_FALSE(in.IsOpen());
    EXPECT_EQ(backend.OpenStreams(), 0);
    EXPECT_TRUE(blocks.blocks.empty());
    // Open again after a close.
    EXPECT_TRUE(in.Open(talkback::VoiceFormat(), 6, 1280));
}

}  // namespace c_sound_in_test
