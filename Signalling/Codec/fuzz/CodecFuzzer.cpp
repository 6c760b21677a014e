// libFuzzer target over every Parse entry of the codec facade. The first byte picks the
// entry, the rest is the body. Besides the sanitizers' findings, a record that reads and
// writes differently the second time aborts the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Signalling/Codec/fuzz/ParseEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const codecfuzz::ParseEntry& entry =
        codecfuzz::kParseEntries[data[0] % codecfuzz::kParseEntryCount];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (entry.run(body) == codecfuzz::Outcome::kUnstable) {
        std::fprintf(stderr, "%s writes what it reads otherwise\n", entry.name);
        std::abort();
    }
    return 0;
}
