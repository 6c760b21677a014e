// Writes two seeds per Parse entry into a folder, each the entry's selector byte and a body:
// of the record at its defaults, and of the tests' sample record.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "Signalling/Codec/fuzz/ParseEntries.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (size_t i = 0; i < codecfuzz::kParseEntryCount; ++i) {
        const codecfuzz::ParseEntry& entry = codecfuzz::kParseEntries[i];
        for (const auto& [suffix, body] : {std::make_pair(".default", entry.defaultBody()),
                                           std::make_pair(".sample", entry.sampleBody())}) {
            std::ofstream seed(folder + "/" + entry.name + suffix, std::ios::binary);
            seed << static_cast<char>(i) << body;
            if (!seed) {
                std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
                return 1;
            }
        }
    }
    return 0;
}
