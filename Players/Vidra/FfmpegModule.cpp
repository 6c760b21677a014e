/*
 * Wraps one dlopen handle, null while nothing is loaded, so repeated Load or Unload calls do
 * nothing. RTLD_NOW makes unresolved symbols fail the load, not a later call.
 */
#include "Players/Vidra/FfmpegModule.h"

#include <dlfcn.h>

FfmpegModule::~FfmpegModule() { Unload(); }

bool FfmpegModule::Load(const std::string& folder) {
    if (handle_ != nullptr) return true;
    const std::string path = folder + "/" + fileName_;
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
}

void FfmpegModule::Unload() {
    if (handle_ == nullptr) return;
    dlclose(handle_);
    handle_ = nullptr;
}

void* FfmpegModule::Lookup(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}
