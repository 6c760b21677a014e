#pragma once
// One FFmpeg library loaded by path, with its functions looked up by name.
#include <string>

class FfmpegModule {
public:
    explicit FfmpegModule(std::string fileName) : fileName_(std::move(fileName)) {}
    ~FfmpegModule();
    FfmpegModule(const FfmpegModule&) = delete;
    FfmpegModule& operator=(const FfmpegModule&) = delete;

    // Loads folder/fileName; its own dependencies resolve as the system resolves them.
    bool Load(const std::string& folder);
    void Unload();

    // Stores the function's address in slot. A missing optional function leaves the slot null
    // and counts as found; a missing required one does not.
    template <class F>
    bool Resolve(const char* name, bool required, F& slot) {
        void* address = Lookup(name);
        slot = reinterpret_cast<F>(address);
        return address != nullptr || !required;
    }

private:
    void* Lookup(const char* name) const;

    const std::string fileName_;
    void* handle_ = nullptr;
};
