#pragma once
// The FFmpeg functions the players call, bound at run time from the folder "ffmpeg" beside
// this library. Nothing in Vidra links FFmpeg: every call goes through this table.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "Players/Vidra/FfmpegFunctions.h"

struct FfmpegApi {
#define KV_FF_FIELD(name, required) decltype(&::name) name = nullptr;
    KV_FF_AVCODEC(KV_FF_FIELD)
    KV_FF_AVFORMAT(KV_FF_FIELD)
    KV_FF_SWRESAMPLE(KV_FF_FIELD)
    KV_FF_AVUTIL(KV_FF_FIELD)
    KV_FF_SWSCALE(KV_FF_FIELD)
#undef KV_FF_FIELD
};

class FfmpegModule;

class FfmpegBinding {
public:
    enum Library { kAvcodec, kAvformat, kSwresample, kAvutil, kSwscale, kLibraryCount };

    // The process-wide binding that the players use; it lives, and keeps its libraries
    // loaded, to the end of the process.
    static FfmpegBinding& Instance();

    FfmpegBinding();
    ~FfmpegBinding();
    FfmpegBinding(const FfmpegBinding&) = delete;
    FfmpegBinding& operator=(const FfmpegBinding&) = delete;

    // Binds, in order, every library not bound yet, stopping at the first failure; a library
    // that fails stays unbound (and unloaded) so that a later call tries it again. True when
    // all five are bound.
    bool BindAll(const std::string& folder);
    // From the folder "ffmpeg" beside this library.
    bool BindAll();

    bool IsBound() const;
    bool IsLibraryBound(Library library) const { return bound_[library].load(); }
    // Read without a lock once IsBound() has been seen true.
    const FfmpegApi& Api() const { return api_; }

    static const char* FileName(Library library);
    // The folder of the file this library was loaded from.
    static std::string ModuleFolder();

private:
    bool Bind(Library library, const std::string& folder);

    std::mutex lock_;                                       // one binder at a time
    std::unique_ptr<FfmpegModule> modules_[kLibraryCount];  // guarded by lock_
    std::atomic<bool> bound_[kLibraryCount];
    FfmpegApi api_;  // written under lock_ before the library's bound_ flag is set
};

inline const FfmpegApi& Ff() { return FfmpegBinding::Instance().Api(); }
