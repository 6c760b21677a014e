/*
 * Loads the FFmpeg libraries at run time and fills one table of function pointers from them.
 * BindAll takes the lock and walks the libraries in enum order; for each, Bind loads the module,
 * ResolveAll fills its slots, and the bound flag is set last. A thread that has seen IsBound
 * return true may therefore read the table without the lock.
 */
#include "Players/Vidra/FfmpegBinding.h"

#include <dlfcn.h>

#include "Players/Vidra/FfmpegModule.h"

namespace {

// Indexed by Library, so the order must follow the enum. The numbers are major versions and must
// fit the FFmpeg headers compiled against, because structure layouts can change between majors.
constexpr const char* kFileNames[FfmpegBinding::kLibraryCount] = {
    "libavcodec.so.59", "libavformat.so.59", "libswresample.so.4", "libavutil.so.57",
    "libswscale.so.6"};

bool ResolveAll(FfmpegBinding::Library library, FfmpegModule& module, FfmpegApi& api) {
    bool ok = true;
// The lookup stands before "&& ok" so that it still runs after an earlier miss and every slot of
// the library is written.
#define KV_FF_RESOLVE(name, required) ok = module.Resolve(#name, required, api.name) && ok;
    switch (library) {
        case FfmpegBinding::kAvcodec:
            KV_FF_AVCODEC(KV_FF_RESOLVE) break;
        case FfmpegBinding::kAvformat:
            KV_FF_AVFORMAT(KV_FF_RESOLVE) break;
        case FfmpegBinding::kSwresample:
            KV_FF_SWRESAMPLE(KV_FF_RESOLVE) break;
        case FfmpegBinding::kAvutil:
            KV_FF_AVUTIL(KV_FF_RESOLVE) break;
        case FfmpegBinding::kSwscale:
            KV_FF_SWSCALE(KV_FF_RESOLVE) break;
        case FfmpegBinding::kLibraryCount:
            return false;
    }
#undef KV_FF_RESOLVE
    return ok;
}

// Clears the pointers of one library so that nothing can call into an unloaded module.
void ClearAll(FfmpegBinding::Library library, FfmpegApi& api) {
#define KV_FF_CLEAR(name, required) api.name = nullptr;
    switch (library) {
        case FfmpegBinding::kAvcodec:
            KV_FF_AVCODEC(KV_FF_CLEAR) break;
        case FfmpegBinding::kAvformat:
            KV_FF_AVFORMAT(KV_FF_CLEAR) break;
        case FfmpegBinding::kSwresample:
            KV_FF_SWRESAMPLE(KV_FF_CLEAR) break;
        case FfmpegBinding::kAvutil:
            KV_FF_AVUTIL(KV_FF_CLEAR) break;
        case FfmpegBinding::kSwscale:
            KV_FF_SWSCALE(KV_FF_CLEAR) break;
        case FfmpegBinding::kLibraryCount:
            break;
    }
#undef KV_FF_CLEAR
}

}  // namespace

FfmpegBinding& FfmpegBinding::Instance() {
    // Never destroyed: the libraries stay loaded to the process's end, for a player thread or
    // a static's destructor that still calls them while the process exits, and so that leak
    // reports made at exit can still name the functions of FFmpeg.
    static FfmpegBinding* const binding = new FfmpegBinding();
    return *binding;
}

FfmpegBinding::FfmpegBinding() {
    for (int i = 0; i < kLibraryCount; ++i) {
        // Before C++20 a default-constructed atomic has no defined value, hence the explicit store
        // of false.
        modules_[i] = std::make_unique<FfmpegModule>(kFileNames[i]);
        bound_[i].store(false);
    }
}

FfmpegBinding::~FfmpegBinding() = default;

const char* FfmpegBinding::FileName(Library library) { return kFileNames[library]; }

bool FfmpegBinding::BindAll(const std::string& folder) {
    std::lock_guard<std::mutex> guard(lock_);
    for (int i = 0; i < kLibraryCount; ++i) {
        if (!Bind(static_cast<Library>(i), folder)) return false;
    }
    return true;
}

bool FfmpegBinding::BindAll() { return BindAll(ModuleFolder() + "/ffmpeg"); }

bool FfmpegBinding::IsBound() const {
    for (const auto& bound : bound_) {
        if (!bound.load()) return false;
    }
    return true;
}

bool FfmpegBinding::Bind(Library library, const std::string& folder) {
    if (bound_[library].load()) return true;
    FfmpegModule& module = *modules_[library];
    if (!module.Load(folder)) return false;
    if (!ResolveAll(library, module, api_)) {
        // Slots resolved before the miss already hold addresses inside the module, so they are
        // cleared before it is unloaded.
        ClearAll(library, api_);
        module.Unload();
        return false;
    }
    bound_[library].store(true);
    return true;
}

std::string FfmpegBinding::ModuleFolder() {
    // Looks up the file that contains this function's own code: "/opt/app/libx.so" gives
    // "/opt/app", and a name without a slash gives ".". A file directly under the root gives an
    // empty string, from which BindAll still builds "/ffmpeg".
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FfmpegBinding::ModuleFolder), &info) == 0 ||
        info.dli_fname == nullptr) {
        return ".";
    }
    const std::string path = info.dli_fname;
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
