#pragma once
// What the adaptor's tests share: a root folder laid out as the program folder, the stand-in
// libraries' call records, and a collector of decoded pictures.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vantortest {

// Player_Init on a root with the vendor stand-ins of the program folder and the given common
// player (a path); made once per test program. Answers Player_Init's code.
int InitPlayers(const std::string& vidra);
// Player_Init on any root, noting a success for BoundBefore.
int Init(const char* root);
std::string FakeVidraPath();
// A library of no entry points, for the bindings' refusals.
std::string EmptyLibraryPath();
// The program folder (build/bin), found from the test's own executable in build/tests.
std::string RootFolder();
// Whether a Player_Init succeeded earlier in this test program: what it bound stays bound.
bool BoundBefore();

// The record of one stand-in library, opened by the path the adaptor loads it from.
class StandInLog {
public:
    explicit StandInLog(const std::string& path);
    std::vector<std::string> Calls() const;
    void Clear() const;
    // The next `times` calls of the function answer `answer`.
    void Force(const std::string& function, long answer, int times = 1, int lastError = -1) const;
    // One of the library's own functions.
    void* Symbol(const char* name) const;

private:
    void* module_ = nullptr;
    int (*getLog_)(char*, int) = nullptr;
    void (*clear_)() = nullptr;
    void (*force_)(const char*, long, int, int) = nullptr;
};

const StandInLog& PlayCtrlLog();
const StandInLog& DhplayLog();
const StandInLog& NetPlayLog();
const StandInLog& StreamPlayerLog();
const StandInLog& HH5PlayerLog();
const StandInLog& VidraLog();  // the fake common player

// Decoded pictures of a player's decoded-frame callback.
struct PictureCollector {
    static void Callback(int port, unsigned char* data, int length, int width, int height,
                         void* user);
    bool WaitForCount(size_t count);

    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::vector<uint8_t>> pictures;  // guarded by lock
    int port = 0;                                // guarded by lock
    int width = 0;                               // guarded by lock
    int height = 0;                              // guarded by lock
};

// Asks again and again until the deadline, for changes nothing signals.
bool PollUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds deadline = std::chrono::seconds(20));

}  // namespace vantortest
