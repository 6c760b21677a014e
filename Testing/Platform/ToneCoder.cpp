/*
 * Produces a coded test tone by generating sine samples and passing them through an encoder that
 * is looked up in a shared library at run time. Create loads the library and its functions once,
 * then makes a separate encoder for each object. NextFrame advances that object's sample counter
 * and codes one block, and the destructor releases the encoder. Every object refers to the same
 * static function table, which does not change once loaded.
 */
#include "Testing/Platform/ToneCoder.h"

#include <dlfcn.h>

#include <cmath>
#include <mutex>

#include "Testing/Platform/LibraryFolder.h"

namespace kvtest {

// The coder's entry points, resolved once per process; the library stays loaded.
struct ToneCoder::Library {
    void* (*initEncoder)() = nullptr;
    int (*encode)(void*, const unsigned char*, unsigned char*) = nullptr;
    int (*release)(void*) = nullptr;
    std::string error;
};

namespace {

const char kCoderLibrary[] = "libHCNetSDK.so";

template <typename Function>
bool Resolve(void* module, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(module, name));
    return *function != nullptr;
}

}  // namespace

std::unique_ptr<ToneCoder> ToneCoder::Create(std::string* error) {
    static Library library;
    static std::once_flag loaded;
    // A failed load is not tried again: later calls skip the lambda and report the stored error.
    std::call_once(loaded, [] {
        const std::string path = LibraryFolder() + "/" + kCoderLibrary;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            library.error = "the talkback coder cannot be loaded: " + path;
            return;
        }
        if (!Resolve(module, "NET_DVR_InitG722Encoder", &library.initEncoder) ||
            !Resolve(module, "NET_DVR_EncodeG722Frame", &library.encode) ||
            !Resolve(module, "NET_DVR_ReleaseG722Encoder", &library.release)) {
            // Create tests only this pointer to learn whether loading worked, so a partly resolved
            // library has to clear it.
            library.initEncoder = nullptr;
            library.error = std::string("the talkback coder lacks its functions: ") + path;
        }
    });
    if (library.initEncoder == nullptr) {
        *error = library.error;
        return nullptr;
    }
    void* encoder = library.initEncoder();
    // The all-ones pointer counts as a failure as well as null, so neither reaches encode or
    // release.
    if (encoder == nullptr || encoder == reinterpret_cast<void*>(-1)) {
        *error = "the talkback coder cannot make an encoder";
        return nullptr;
    }
    return std::unique_ptr<ToneCoder>(new ToneCoder(library, encoder));
}

ToneCoder::~ToneCoder() { library_.release(encoder_); }

std::vector<uint8_t> ToneCoder::NextFrame() {
    const double pi = 3.14159265358979323846;
    int16_t pcm[kSamplesPerFrame];  // native 16-bit samples, as the coder takes them
    for (int16_t& sample : pcm) {
        // A second holds whole periods of the tone, so the phase restarts exactly.
        const double phase = static_cast<double>(nextSample_++ % kPcmRate) / kPcmRate;
        // Sample 16004 has phase 4/16000 = 0.00025 s, where the sine is 1, so the peak is
        // lround(16383.5) = 16384, well inside int16_t.
        sample = static_cast<int16_t>(
            std::lround(kAmplitude * 32767 * std::sin(2 * pi * kToneHz * phase)));
    }
    std::vector<uint8_t> frame(kCodedFrameBytes);
    // Zero means failure. The counter has already moved on by 640 samples, so a failed block is
    // skipped and not coded again.
    if (library_.encode(encoder_, reinterpret_cast<const unsigned char*>(pcm), frame.data()) == 0) {
        frame.clear();
    }
    return frame;
}

}  // namespace kvtest
