// libFuzzer target over every parser type of the library.
// The first byte picks the type (and whether the workers run); the rest is a row of
// chunks, each behind a 16-bit little-endian length.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Players/Mutra/CMutra.h"
#include "Players/Mutra/FrameParser/CBaseFrameParser.h"
#include "Players/Mutra/Parsers/CStreamParser.h"

namespace {

// The low seven bits of the first input byte, modulo 8, index this table: 0x87 gives entry 7, type
// 96, with the top bit asking for the workers.
constexpr int kTypes[] = {1, 2, 3, 4, 5, 6, 7, 96};
constexpr uint8_t kThreaded = 0x80;

// Volatile, so the compiler cannot drop the reads whose result ends up here.
volatile uint8_t g_sink;

// Reads every byte handed out, so that the sanitizer sees any overrun.
void Touch(const void* data, int length) {
    const auto* p = static_cast<const uint8_t*>(data);
    uint8_t x = 0;
    for (int i = 0; i < length; ++i) x ^= p[i];
    g_sink = x;
}

void OnStream(const void* data, int length, int, void*) { Touch(data, length); }

void OnFrame(const void* data, int length, int, const FrameInfo* info, void*) {
    Touch(data, length);
    Touch(info, sizeof *info);
}

// Feeds the records in order. A length beyond the remaining bytes is cut to them, an empty record
// is skipped and a lone last byte is ignored: 05 00 41 42 feeds two bytes.
template <class Feed>
void ForEachChunk(const uint8_t* data, size_t size, Feed feed) {
    while (size >= 2) {
        size_t length = static_cast<size_t>(data[0] | data[1] << 8);
        data += 2;
        size -= 2;
        if (length > size) length = size;
        if (length > 0) feed(data, static_cast<int>(length));
        data += length;
        size -= length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int type = kTypes[(data[0] & 0x7F) % (sizeof kTypes / sizeof kTypes[0])];
    const bool threaded = (data[0] & kThreaded) != 0;
    // The callback setters refuse a null user pointer, so this supplies a real address; declared
    // first, it also outlives the parser.
    int user = 0;
    if (type == 96) {
        std::unique_ptr<CFrameParser, void (*)(CFrameParser*)> p(CMutra::CreateParserObject(type),
                                                                 &CMutra::DestroyParserObject);
        p->SetDataCallback(&OnFrame, &user);
        // The cast is unchecked: type 96 must be created as a CBaseFrameParser.
        auto* base = static_cast<CBaseFrameParser*>(p.get());
        ForEachChunk(data + 1, size - 1, [&](const uint8_t* c, int n) {
            if (threaded) {
                p->InputData(c, n);
            } else {
                base->ProcessInline(c, n);
            }
        });
        return 0;
    }
    std::unique_ptr<CStreamTransform, void (*)(CStreamTransform*)> t(CMutra::CreateObject(type),
                                                                     &CMutra::DestroyObject);
    t->SetDataCallback(&OnStream, &user);
    // Also unchecked, so every type in the table except 96 must derive from CStreamParser; a new
    // type that does not needs a branch of its own.
    auto* parser = static_cast<CStreamParser*>(t.get());
    ForEachChunk(data + 1, size - 1, [&](const uint8_t* c, int n) {
        if (threaded) {
            t->InputData(c, n, 0);
        } else {
            parser->ProcessInline(c, n);
        }
    });
    return 0;
}
