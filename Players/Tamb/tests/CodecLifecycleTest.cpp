// Codecs as a whole: handles, destruction with running halves, the result log, first use.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/KvLogger/KvLogger.h"
#include "Players/Tamb/AudioCodecInterface.h"
#include "Players/Tamb/tests/TambTestSupport.h"
#include "Testing/Support/TempFolder.h"

using tambtest::CountingBytes;

namespace {

// An upper bound only: the waits return as soon as their condition holds, so a passing test does
// not spend this time.
constexpr std::chrono::seconds kDeadline(20);

// The library's log lines as "LEVEL text", in a file of a temporary folder.
class LogCapture {
public:
    // Turns the root logger off and sends only the library's logger to the file, with a layout of
    // level, blank and text. The members below are set up before this body runs, so both paths are
    // ready.
    LogCapture() {
        // The stream is a temporary, closed at the end of this statement; the configuration is
        // therefore complete on disk before it is read.
        std::ofstream(config_.c_str()) << "log4j.rootLogger=OFF\n"
                                          "log4j.logger.AudioCodecLib=DEBUG, F\n"
                                          "log4j.appender.F=org.apache.log4j.FileAppender\n"
                                          "log4j.appender.F.File=" << file_ << "\n"
                                          "log4j.appender.F.Encoding=UTF-8\n"
                                          "log4j.appender.F.layout=org.apache.log4j.PatternLayout\n"
                                          "log4j.appender.F.layout.ConversionPattern=%p %m%n\n";
        KvLogger::Init(config_.c_str());
    }

    // Reads the file from its start on each call, so the result holds all lines so far and not
    // just the new ones.
    std::vector<std::string> Lines() const {
        std::ifstream in(file_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    // Must stay the first member: the two paths are made from it, and it is destroyed after them.
    kvtest::TempFolder folder_;
    std::string config_ = folder_.File("log4cxx.properties");
    std::string file_ = folder_.File("tamb.log");
};

// A callback that holds its worker until the test lets it go, and notes any call that comes
// after the codec was said to be gone.
class HeldCallback {
public:
    // Runs on the codec's worker thread. The wait gives up the mutex, so the test thread can get
    // in to see `entered_` and to set `released_`.
    static void Callback(int, const void*, int, void* user) {
        auto* self = static_cast<HeldCallback*>(user);
        // Tested before the lock is taken, which is why the flag and the counter are atomic.
        if (self->gone_) self->lateCalls_++;
        std::unique_lock<std::mutex> guard(self->lock_);
        self->entered_ = true;
        self->changed_.notify_all();
        self->changed_.wait(guard, [self] { return self->released_; });
    }

    bool WaitEntered() {
        std::unique_lock<std::mutex> guard(lock_);
        return changed_.wait_for(guard, kDeadline, [this] { return entered_; });
    }
    // The flag stays set, so callbacks for blocks still queued pass straight through after the
    // first one is let go.
    void Release() {
        std::lock_guard<std::mutex> guard(lock_);
        released_ = true;
        changed_.notify_all();
    }
    // To be called only once the destruction has returned; callbacks before that are legitimate
    // and must not be counted.
    void MarkGone() { gone_ = true; }
    int LateCalls() const { return lateCalls_; }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool entered_ = false;   // guarded by lock_
    bool released_ = false;  // guarded by lock_
    std::atomic<bool> gone_{false};
    std::atomic<int> lateCalls_{0};
};

}  // namespace

TEST(CodecLifecycle, HandlesCountUpAndAreNeverReused) {
    ASSERT_EQ(AC_Init(), kAcOk);
    EXPECT_EQ(AC_CreateCodec(98, kAcFormatG722), kAcErrBadArgument);
    // Later handles are compared with this one, since other tests in the same process may have
    // taken numbers already.
    const int first = AC_CreateCodec(kAcCodecType, kAcFormatG722);
    ASSERT_GT(first, 0);
    EXPECT_EQ(AC_CreateCodec(kAcCodecType, kAcFormatG722), first + 1);
    EXPECT_EQ(AC_DestoryCodec(first), kAcOk);
    // The destroyed handle's number is not given out again, and a format without a coder takes a
    // number like any other.
    EXPECT_EQ(AC_CreateCodec(kAcCodecType, 7), first + 2);
    EXPECT_EQ(AC_DestoryCodec(first + 1), kAcOk);
    EXPECT_EQ(AC_DestoryCodec(first + 2), kAcOk);
}

TEST(CodecLifecycle, UnknownHandlesChangeNothing) {
    ASSERT_EQ(AC_Init(), kAcOk);
    const int gone = AC_CreateCodec(kAcCodecType, kAcFormatG722);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(AC_DestoryCodec(gone), kAcOk);
    tambtest::CodecRecorder recorder;
    const unsigned char byte = 1;
    // Zero, a negative number, a destroyed handle and one not yet given out. The other arguments
    // are valid, so only the handle can cause the refusal.
    for (int handle : {0, -3, gone, gone + 1000}) {
        EXPECT_EQ(AC_StartEncode(handle, &tambtest::CodecRecorder::Callback, &recorder), kAcErrUnknownHandle);
        EXPECT_EQ(AC_PushPCMData(handle, &byte, 1), kAcErrUnknownHandle);
        EXPECT_EQ(AC_StopEncode(handle), kAcErrUnknownHandle);
        EXPECT_EQ(AC_StartDecode(handle, &tambtest::CodecRecorder::Callback, &recorder), kAcErrUnknownHandle);
        EXPECT_EQ(AC_PushAudioFrame(handle, &byte, 1), kAcErrUnknownHandle);
        EXPECT_EQ(AC_StopDecode(handle), kAcErrUnknownHandle);
        EXPECT_EQ(AC_DestoryCodec(handle), kAcErrUnknownHandle);
    }
}

// The destruction stops the decode half, then the encode half, whose worker sits in its
// callback: it cannot return before that callback does, and nothing is called after it.
TEST(CodecLifecycle, DestroyJoinsBothWorkersFirst) {
    ASSERT_EQ(AC_Init(), kAcOk);
    const int handle = AC_CreateCodec(kAcCodecType, kAcFormatG722);
    ASSERT_GT(handle, 0);
    HeldCallback encoded;
    tambtest::CodecRecorder decoded;
    ASSERT_EQ(AC_StartEncode(handle, &HeldCallback::Callback, &encoded), kAcOk);
    ASSERT_EQ(AC_StartDecode(handle, &tambtest::CodecRecorder::Callback, &decoded), kAcOk);
    // Ten blocks, so more work is queued behind the one whose callback is held.
    const std::vector<unsigned char> pcm = CountingBytes(10 * 1280);
    const std::vector<unsigned char> g722 = CountingBytes(80);
    ASSERT_EQ(AC_PushPCMData(handle, pcm.data(), static_cast<int>(pcm.size())), kAcOk);
    ASSERT_EQ(AC_PushAudioFrame(handle, g722.data(), 80), kAcOk);
    // The destruction may start only once the encode worker is inside its callback; otherwise it
    // could finish early and the timeout below would fail.
    ASSERT_TRUE(encoded.WaitEntered());
    ASSERT_TRUE(decoded.WaitFor(1));

    // Runs on a thread of its own, because the call blocks until this thread releases the
    // callback.
    std::future<int> destroyed = std::async(std::launch::async, [handle] { return AC_DestoryCodec(handle); });
    // A slow machine cannot break this check: while the callback is held, the join cannot finish,
    // however long the wait takes.
    EXPECT_EQ(destroyed.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    encoded.Release();
    ASSERT_EQ(destroyed.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(destroyed.get(), kAcOk);
    // The destruction has returned, so from here on any callback is one too many; the decode side
    // is watched by its count.
    encoded.MarkGone();
    const size_t decodedAtDestroy = decoded.Count();

    EXPECT_EQ(AC_PushPCMData(handle, pcm.data(), 1280), kAcErrUnknownHandle);
    EXPECT_EQ(AC_PushAudioFrame(handle, g722.data(), 80), kAcErrUnknownHandle);
    EXPECT_EQ(AC_StopEncode(handle), kAcErrUnknownHandle);
    EXPECT_EQ(AC_StopDecode(handle), kAcErrUnknownHandle);
    EXPECT_EQ(AC_DestoryCodec(handle), kAcErrUnknownHandle);
    EXPECT_EQ(encoded.LateCalls(), 0);
    EXPECT_EQ(decoded.Count(), decodedAtDestroy);
}

TEST(CodecLifecycle, EachCallWritesItsResultLine) {
    ASSERT_EQ(AC_Init(), kAcOk);
    LogCapture log;  // after AC_Init, which reads the program folder's configuration
    tambtest::CodecRecorder recorder;
    // Far less than a block of 1280, so nothing is coded and the worker has no frame result to log
    // among the lines expected below.
    const unsigned char pcm[10] = {};
    EXPECT_EQ(AC_CreateCodec(98, kAcFormatG722), kAcErrBadArgument);
    const int handle = AC_CreateCodec(kAcCodecType, kAcFormatG722);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(AC_StartEncode(handle, &tambtest::CodecRecorder::Callback, &recorder), kAcOk);
    EXPECT_EQ(AC_StartEncode(handle, &tambtest::CodecRecorder::Callback, &recorder), kAcErrStarted);
    EXPECT_EQ(AC_PushPCMData(handle, pcm, sizeof pcm), kAcOk);
    EXPECT_EQ(AC_StopEncode(handle), kAcOk);
    EXPECT_EQ(AC_StopDecode(handle), kAcErrUnknownHandle);
    EXPECT_EQ(AC_PushAudioFrame(handle, pcm, sizeof pcm), kAcErrUnknownHandle);
    EXPECT_EQ(AC_StartDecode(handle, nullptr, nullptr), kAcErrBadArgument);
    EXPECT_EQ(AC_DestoryCodec(handle), kAcOk);
    EXPECT_EQ(AC_DestoryCodec(handle), kAcErrUnknownHandle);

    // One line per call above, in call order. Failures end in the returned code, here -11 for
    // already started, -1 for an unknown handle and -7 for a bad argument, except for a failed
    // creation, whose line has no code.
    const std::vector<std::string> expected = {
        u8"ERROR 创建音频编解码器失败!",
        u8"INFO 创建音频编解码器成功!",
        u8"INFO 启动音频编码成功!",
        u8"ERROR 启动音频编码失败!错误码: -11",
        u8"INFO 压入PCM音频数据成功!",
        u8"INFO 停止音频编码成功!",
        u8"ERROR 停止音频解码失败!错误码: -1",
        u8"ERROR 压入音频帧数据失败!错误码: -1",
        u8"ERROR 启动音频解码失败!错误码: -7",
        u8"INFO 销毁音频编解码器成功!",
        u8"ERROR 销毁音频编解码器失败!错误码: -1",
    };
    EXPECT_EQ(log.Lines(), expected);
}

// The first calls of a process, in a process of its own: the manager comes on demand, handles
// start at 1, and nothing is logged before AC_Init has made the logger.
TEST(CodecLifecycleDeathTest, FirstUseBeforeInitWorksAndLogsNothing) {
    // This style runs the test program anew for the child instead of just forking, so no handle or
    // logger from other tests exists there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LogCapture log;
            std::ostringstream faults;
            auto check = [&](bool ok, const char* what) {
                // Faults are collected and printed at the end, and the exit code tells the parent
                // whether there were any; one run thus shows all of them.
                if (!ok) faults << what << "; ";
            };
            check(AC_CreateCodec(kAcCodecType, kAcFormatG722) == 1, "first handle 1");
            check(AC_CreateCodec(kAcCodecType, kAcFormatG722) == 2, "second handle 2");
            check(AC_DestoryCodec(1) == kAcOk, "destroy 1");
            check(AC_CreateCodec(kAcCodecType, kAcFormatG722) == 3, "third handle 3");
            check(AC_UnInit() == kAcErrSdk, "clean-up without init fails");
            check(log.Lines().empty(), "no lines before init");
            check(AC_Init() == kAcOk, "init");
            check(log.Lines().empty(), "init writes no line");
            check(AC_UnInit() == kAcOk, "clean-up after init");
            const std::vector<std::string> lines = log.Lines();
            check(lines == std::vector<std::string>{u8"INFO 反初始化音频编解码库成功!"}, "clean-up line");
            std::fputs(faults.str().c_str(), stderr);
            std::exit(faults.str().empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
