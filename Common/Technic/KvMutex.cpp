/*
 * Wraps a heap-held recursive mutex with a marker that says whether it may be used. The
 * constructor already sets the marker, so a fresh lock is ready; Lock throws and Unlock returns -1
 * when IsInit fails.
 */
#include "Common/Technic/KvMutex.h"

#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace {
constexpr uint32_t kInitMarker = 0x55aa55aa;
}

struct KvMutex::Block {
    std::recursive_mutex section;
    uint32_t marker = 0;
};

KvMutex::KvMutex() : block_(new Block) { block_->marker = kInitMarker; }

KvMutex::~KvMutex() {
    if (block_ == nullptr) return;
    block_->marker = 0;
    delete block_;
    block_ = nullptr;
}

bool KvMutex::IsInit() const { return block_ != nullptr && block_->marker == kInitMarker; }

int KvMutex::Init() {
    if (IsInit()) return -1;
    if (block_ == nullptr) block_ = new Block;
    block_->marker = kInitMarker;
    return 0;
}

int KvMutex::Lock(const char* file, int line) {
    if (!IsInit()) {
        char text[256];
        std::snprintf(text, sizeof(text), "Mutex(0x%x) not initialized,lock at line %d of %s ",
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)), line,
                      file ? file : "");
        throw std::runtime_error(text);
    }
    block_->section.lock();
    return 0;
}

int KvMutex::Unlock() {
    if (!IsInit()) return -1;
    // The calling thread must hold the lock, and needs one Unlock per Lock before others can
    // enter.
    block_->section.unlock();
    return 0;
}
