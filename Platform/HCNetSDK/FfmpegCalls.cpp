/*
 * Loads FFmpeg's codec and utility libraries at run time and fills a table of function pointers
 * from them. Bind opens both, then looks up each function by name; the first failure is kept in
 * the error string, and an empty string at the end means success. Get does this once, with the
 * library names the headers imply, and keeps the result for the life of the process.
 */
#include "Platform/HCNetSDK/FfmpegCalls.h"

#include <dlfcn.h>

#include <cstdio>

namespace hcnetsdk_ffmpeg {

// The libraries whose headers this was compiled against.
#define HCNETSDK_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)
// The major version is part of the file name, so 60 would give "libavcodec.so.60". Structures may
// differ between major versions, so a library of another one must not be loaded.
const char kAvcodec[] = HCNETSDK_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR);
const char kAvutil[] = HCNETSDK_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR);
#undef HCNETSDK_SONAME

// Looks up functions in one library. The type of the slot decides the type of the pointer stored,
// so no signature is written twice. It only borrows the name and the error string, which must
// outlive it.
class Binder {
public:
    Binder(void* module, const char* library, std::string* error)
        : module_(module), library_(library), error_(error) {}

    template <typename Function>
    void operator()(const char* name, Function* slot) {
        *slot = reinterpret_cast<Function>(dlsym(module_, name));
        // Later lookups go on after a miss, but the first missing name is the one reported.
        if (*slot == nullptr && error_->empty()) *error_ = std::string(library_) + " lacks " + name;
    }

private:
    void* module_;
    const char* library_;
    std::string* error_;
};

void* Open(const char* name, std::string* error) {
    // Loaded for good: coders made from it may live until the process ends.
    void* module = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr && error->empty()) {
        // dlerror may return null, and a std::string must not be built from that.
        const char* reason = dlerror();
        *error = std::string("cannot load ") + name + (reason != nullptr ? std::string(": ") + reason : "");
    }
    return module;
}

}  // namespace hcnetsdk_ffmpeg

std::unique_ptr<const FfmpegCalls> FfmpegCalls::Bind(const char* avcodecName, const char* avutilName, std::string* error) {
    using hcnetsdk_ffmpeg::Binder;
    using hcnetsdk_ffmpeg::Open;
    // Must come first: the helpers write only to an empty string, and the check at the end takes
    // any text as failure.
    error->clear();
    void* avcodec = Open(avcodecName, error);
    void* avutil = Open(avutilName, error);
    if (avcodec == nullptr || avutil == nullptr) return nullptr;

    auto calls = std::make_unique<FfmpegCalls>();
    Binder codec(avcodec, avcodecName, error);
    codec("avcodec_find_encoder", &calls->avcodec_find_encoder);
    codec("avcodec_find_decoder", &calls->avcodec_find_decoder);
    codec("avcodec_alloc_context3", &calls->avcodec_alloc_context3);
    codec("avcodec_open2", &calls->avcodec_open2);
    codec("avcodec_free_context", &calls->avcodec_free_context);
    codec("avcodec_send_frame", &calls->avcodec_send_frame);
    codec("avcodec_receive_packet", &calls->avcodec_receive_packet);
    codec("avcodec_send_packet", &calls->avcodec_send_packet);
    codec("avcodec_receive_frame", &calls->avcodec_receive_frame);
    codec("av_packet_alloc", &calls->av_packet_alloc);
    codec("av_packet_free", &calls->av_packet_free);
    codec("av_packet_unref", &calls->av_packet_unref);
    codec("av_new_packet", &calls->av_new_packet);
    Binder util(avutil, avutilName, error);
    util("av_frame_alloc", &calls->av_frame_alloc);
    util("av_frame_free", &calls->av_frame_free);
    util("av_frame_unref", &calls->av_frame_unref);
    util("av_frame_get_buffer", &calls->av_frame_get_buffer);
    util("av_frame_make_writable", &calls->av_frame_make_writable);
    util("av_channel_layout_default", &calls->av_channel_layout_default);
    util("av_channel_layout_copy", &calls->av_channel_layout_copy);
    // A table with a hole is dropped here, so a caller that gets one may call each pointer without
    // a null check.
    if (!error->empty()) return nullptr;
    return calls;
}

// C++ runs the initializer of a local static once, even when threads arrive together. A failure is
// kept as well: later calls return null without another try or message.
const FfmpegCalls* FfmpegCalls::Get() {
    // Bound once for the process and never freed: coders on any thread may use it to the end.
    static const FfmpegCalls* calls = [] {
        std::string error;
        const FfmpegCalls* bound = Bind(hcnetsdk_ffmpeg::kAvcodec, hcnetsdk_ffmpeg::kAvutil, &error).release();
        if (bound == nullptr) std::fprintf(stderr, "HCNetSDK: talkback coding is off, %s\n", error.c_str());
        return bound;
    }();
    return calls;
}
