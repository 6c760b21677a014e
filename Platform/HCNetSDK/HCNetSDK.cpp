#include "Platform/HCNetSDK/HCNetSDK.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "Platform/HCNetSDK/G722Decoder.h"
#include "Platform/HCNetSDK/G722Encoder.h"

namespace {

std::atomic<int> g_initCount{0};

// One id sequence for both kinds, so an encoder handle never names a decoder.
std::atomic<std::uintptr_t> g_lastId{0};

// Live coders by id; the id is the handle, so a stale or forged handle finds nothing.
template <typename Coder>
class CoderTable {
public:
    void* Add(std::unique_ptr<Coder> coder) {
        auto entry = std::make_shared<Entry>();
        entry->coder = std::move(coder);
        const std::uintptr_t id = ++g_lastId;
        std::lock_guard<std::mutex> guard(lock_);
        entries_.emplace(id, std::move(entry));
        return reinterpret_cast<void*>(id);
    }

    // Runs fn on the coder under the coder's own lock; false for an unknown handle.
    template <typename Fn>
    bool With(void* handle, Fn fn) {
        std::shared_ptr<Entry> entry = Find(handle);
        if (!entry) return false;
        std::lock_guard<std::mutex> guard(entry->lock);
        return fn(*entry->coder);
    }

    bool Remove(void* handle) {
        std::shared_ptr<Entry> entry;
        {
            std::lock_guard<std::mutex> guard(lock_);
            auto it = entries_.find(reinterpret_cast<std::uintptr_t>(handle));
            if (it == entries_.end()) return false;
            entry = std::move(it->second);
            entries_.erase(it);
        }
        // A call still coding with it holds the entry; the coder goes with the last holder.
        return true;
    }

private:
    struct Entry {
        std::mutex lock;
        std::unique_ptr<Coder> coder;  // guarded by lock
    };

    std::shared_ptr<Entry> Find(void* handle) {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = entries_.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == entries_.end() ? nullptr : it->second;
    }

    std::mutex lock_;
    std::map<std::uintptr_t, std::shared_ptr<Entry>> entries_;  // guarded by lock_
};

CoderTable<G722Encoder>& Encoders() {
    static CoderTable<G722Encoder> table;
    return table;
}

CoderTable<G722Decoder>& Decoders() {
    static CoderTable<G722Decoder> table;
    return table;
}

template <typename Coder>
void* AddCoder(CoderTable<Coder>& table) {
    try {
        std::unique_ptr<Coder> coder = Coder::Create();
        return coder ? table.Add(std::move(coder)) : G722InvalidHandle();
    } catch (const std::bad_alloc&) {
        return G722InvalidHandle();
    }
}

}  // namespace

int NET_DVR_Init() {
    ++g_initCount;
    return 1;
}

int NET_DVR_Cleanup() {
    int count = g_initCount.load();
    while (count > 0) {
        if (g_initCount.compare_exchange_weak(count, count - 1)) return 1;
    }
    return 0;
}

void* NET_DVR_InitG722Encoder() { return AddCoder(Encoders()); }

void* NET_DVR_InitG722Decoder(int bitRate) {
    if (bitRate != kG722DecoderBitRate) return G722InvalidHandle();
    return AddCoder(Decoders());
}

int NET_DVR_EncodeG722Frame(void* encoder, const unsigned char* pcm, unsigned char* frame) {
    if (pcm == nullptr || frame == nullptr) return 0;
    return Encoders().With(encoder, [&](G722Encoder& coder) { return coder.EncodeFrame(pcm, frame); }) ? 1 : 0;
}

int NET_DVR_DecodeG722Frame(void* decoder, const unsigned char* frame, unsigned char* pcm) {
    if (frame == nullptr || pcm == nullptr) return 0;
    return Decoders().With(decoder, [&](G722Decoder& coder) { return coder.DecodeFrame(frame, pcm); }) ? 1 : 0;
}

int NET_DVR_ReleaseG722Encoder(void* encoder) { return Encoders().Remove(encoder) ? 1 : 0; }

int NET_DVR_ReleaseG722Decoder(void* decoder) { return Decoders().Remove(decoder) ? 1 : 0; }
