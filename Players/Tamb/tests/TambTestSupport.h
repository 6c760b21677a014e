#pragma once
// What the codec tests share: a recorder of callbacks, the two halves as data, test bytes.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <vector>

#include "Players/Tamb/AudioCodecInterface.h"

namespace tambtest {

// One codec half through the exports.
struct HalfOps {
    const char* name;
    bool encode;
    int (*start)(int handle, AC_DataCallback callback, void* user);
    int (*push)(int handle, const void* data, int length);
    int (*stop)(int handle);
    int unitIn;      // bytes one callback consumes
    int unitOut;     // bytes one callback delivers
    int queueBytes;  // the half's queue limit
};

// For test names.
inline void PrintTo(const HalfOps* half, std::ostream* out) { *out << half->name; }

extern const HalfOps kEncodeHalf;
extern const HalfOps kDecodeHalf;

// What a fresh SDK coder of the half makes of `input`, unit by unit.
std::vector<unsigned char> CodeWithSdk(const HalfOps& half, const std::vector<unsigned char>& input);

// What a codec half hands to its callback, for tests to wait on and read.
class CodecRecorder {
public:
    // The AC_DataCallback; user is the recorder.
    static void Callback(int handle, const void* data, int length, void* user);

    // True once `count` units have come, false after a generous deadline.
    bool WaitFor(size_t count);
    size_t Count();
    // Every unit's bytes, in order, joined.
    std::vector<unsigned char> Bytes();
    // True when every unit had this length and came with this handle.
    bool AllUnits(int length, int handle);

private:
    struct Unit {
        int handle;
        std::vector<unsigned char> bytes;
    };

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<Unit> units_;  // guarded by lock_
};

// Bytes 0, 1, 2 ... wrapping, so a lost or doubled byte shows.
std::vector<unsigned char> CountingBytes(size_t count);

// Native 16-bit samples as the bytes a push takes.
std::vector<unsigned char> SampleBytes(const std::vector<int16_t>& samples);

}  // namespace tambtest
