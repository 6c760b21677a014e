/*
 * Places a version stamp in the program this library is linked into, and finds such a stamp in a
 * program file by scanning its bytes. FindStamp looks for the marker and cuts out the two field
 * texts; ReadFileVersion then insists on four 16-bit numbers, while ReadProductVersion hands its
 * text on as found. The embedded stamp, MakeVersionStamp and FindStamp share one layout and must
 * change together.
 */
#include "Client/Update/VersionStamp.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

// The stamp of the program this library is linked into.
extern "C" __attribute__((used)) const char kv_client_version_stamp[] =
    "\x1b" "KV-STAMP FileVersion=" KV_CLIENT_FILE_VERSION "\x1b"
    "ProductVersion=" KV_CLIENT_PRODUCT_VERSION "\x1b";

namespace kvupdate {
namespace {

// Opens the stamp and ends each field, so no field text may contain it.
constexpr char kMark = '\x1b';
constexpr size_t kMaxField = 64;
constexpr size_t kChunk = 64 * 1024;

// The marker is put together at run time, so that only the stamp itself holds it whole.
std::string Marker() { return std::string(1, kMark) + "KV-STAMP FileVersion="; }

// The field texts after the marker: file version, then product version.
bool FindStamp(const std::string& path, std::string& fileVersion, std::string& productVersion) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string marker = Marker();
    // Holds the newest chunk behind a tail no longer than the marker, so a marker split between
    // two reads is still found and a large program file is never in memory whole.
    std::string window;
    std::vector<char> chunk(kChunk);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        window.append(chunk.data(), static_cast<size_t>(in.gcount()));
        const size_t at = window.find(marker);
        if (at != std::string::npos) {
            // Read on until both fields are whole.
            std::string tail = window.substr(at + marker.size());
            // The 160 bytes asked for cover the longest stamp accepted: 64 for each field, 15 for
            // the product key and 2 end marks make 145. The end of the file may come sooner.
            while (tail.size() < 2 * kMaxField + 32 && in) {
                in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                tail.append(chunk.data(), static_cast<size_t>(in.gcount()));
            }
            const size_t end1 = tail.find(kMark);
            // The first marker found decides: a broken stamp after it fails the file, and no later
            // marker is tried.
            if (end1 == std::string::npos || end1 > kMaxField) return false;
            fileVersion = tail.substr(0, end1);
            const std::string productKey = "ProductVersion=";
            // end1 is a position inside tail, so end1 + 1 is at most its size and compare cannot
            // throw.
            if (tail.compare(end1 + 1, productKey.size(), productKey) != 0) return false;
            const size_t start2 = end1 + 1 + productKey.size();
            const size_t end2 = tail.find(kMark, start2);
            if (end2 == std::string::npos || end2 - start2 > kMaxField) return false;
            productVersion = tail.substr(start2, end2 - start2);
            return true;
        }
        // Keep what could be the start of a marker cut by the chunk's end.
        if (window.size() > marker.size()) window.erase(0, window.size() - marker.size());
    }
    return false;
}

bool ParseFourParts(const std::string& text, unsigned parts[4]) {
    const char* p = text.c_str();
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        // strtoul would skip blanks and take a sign, so the digit is checked first.
        if (*p < '0' || *p > '9') return false;
        const unsigned long value = std::strtoul(p, &end, 10);
        if (value > 0xFFFF) return false;
        parts[i] = static_cast<unsigned>(value);
        p = end;
        if (i < 3) {
            if (*p != '.') return false;
            ++p;
        }
    }
    // Nothing may follow the fourth number: "8.0.6.5131" passes, "8.0.6" and "8.0.6.5131b" do not.
    return *p == '\0';
}

}  // namespace

bool ReadFileVersion(const std::string& programPath, std::string& version) {
    std::string file, product;
    unsigned parts[4];
    if (!FindStamp(programPath, file, product) || !ParseFourParts(file, parts)) return false;
    char text[32];
    // Written anew from the numbers, which drops leading zeros: "8.00.6.5131" becomes
    // "8.0.6.5131". Four parts of up to five digits and three dots take 23 characters, so the
    // buffer is large enough.
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
    version = text;
    return true;
}

bool ReadProductVersion(const std::string& programPath, std::string& version) {
    std::string file, product;
    if (!FindStamp(programPath, file, product)) return false;
    version = product;
    return true;
}

std::string MakeVersionStamp(const std::string& fileVersion, const std::string& productVersion) {
    return Marker() + fileVersion + kMark + "ProductVersion=" + productVersion + kMark;
}

}  // namespace kvupdate
