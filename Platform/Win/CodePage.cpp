/*
 * Converts text between CP936 and UTF-8, UTF-16 or wchar_t through iconv. The strict functions end
 * in Convert, which takes the calling thread's converter, resets it, feeds it the bytes and hands
 * over the result only on success. ToUnits and FromUnits add the step between raw bytes and string
 * units. The lossy form tries the strict conversion first and walks the text piece by piece only
 * when that fails.
 */
#include "Platform/Win/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kvwin {
namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kUtf16 = "UTF-16LE";
constexpr const char* kWide = "WCHAR_T";

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Opening a converter loads and sets up its tables, which costs far more than converting a
// short text; each thread keeps the few it opens (the names are the constants above).
iconv_t ThreadConverter(const char* from, const char* to) {
    struct Entry {
        const char* from;
        const char* to;
        iconv_t cd;
    };
    struct Cache {
        std::vector<Entry> entries;
        ~Cache() {
            for (const Entry& e : entries) iconv_close(e.cd);
        }
    };
    // An iconv_t carries conversion state, so two threads must not share one; the destructor
    // closes this thread's converters when it ends.
    thread_local Cache cache;
    for (const Entry& e : cache.entries)
        if (std::strcmp(e.from, from) == 0 && std::strcmp(e.to, to) == 0) return e.cd;
    iconv_t cd = iconv_open(to, from);
    // A failed open is not kept, so the next call tries again.
    if (cd != kNoConverter) cache.entries.push_back({from, to, cd});
    return cd;
}

// Converts a whole byte block; false on any invalid or unmappable sequence.
bool Convert(const char* from, const char* to, const char* data, size_t size, std::string& out) {
    iconv_t cd = ThreadConverter(from, to);
    if (cd == kNoConverter) return false;
    // A conversion that failed half-way may have left a shift state behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string result;
    // 3 input bytes get a chunk of 28; the extra 16 leave room for the final flush even when the
    // input is empty.
    std::vector<char> chunk(4 * size + 16);
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = chunk.data();
        size_t outLeft = chunk.size();
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        result.append(chunk.data(), chunk.size() - outLeft);
        // E2BIG only means the chunk is full: in and inLeft have moved on, and the next round
        // continues with an emptied chunk. Other errors, such as a character cut off at the end,
        // fail the whole text.
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    if (ok) {
        char* outPtr = chunk.data();
        size_t outLeft = chunk.size();
        // A null input makes iconv write out whatever it still holds to end the text properly.
        ok = iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<size_t>(-1);
        result.append(chunk.data(), chunk.size() - outLeft);
    }
    if (ok) out.swap(result);
    return ok;
}

template <typename Str>
bool ToUnits(const char* to, const std::string& ansi, Str& out) {
    std::string bytes;
    if (!Convert(kAnsiCodePage, to, ansi.data(), ansi.size(), bytes)) return false;
    using Unit = typename Str::value_type;
    // The length counts units, not bytes: "A" in UTF-16LE is 2 bytes and becomes one char16_t.
    out.assign(reinterpret_cast<const Unit*>(bytes.data()), bytes.size() / sizeof(Unit));
    return true;
}

template <typename Str>
bool FromUnits(const char* from, const Str& units, std::string& ansi) {
    using Unit = typename Str::value_type;
    return Convert(from, kAnsiCodePage, reinterpret_cast<const char*>(units.data()),
                   units.size() * sizeof(Unit), ansi);
}

}  // namespace

bool AnsiToUtf8(const std::string& ansi, std::string& utf8) {
    return Convert(kAnsiCodePage, kUtf8, ansi.data(), ansi.size(), utf8);
}

bool Utf8ToAnsi(const std::string& utf8, std::string& ansi) {
    return Convert(kUtf8, kAnsiCodePage, utf8.data(), utf8.size(), ansi);
}

bool AnsiToUtf16(const std::string& ansi, std::u16string& utf16) { return ToUnits(kUtf16, ansi, utf16); }
bool Utf16ToAnsi(const std::u16string& utf16, std::string& ansi) { return FromUnits(kUtf16, utf16, ansi); }
bool AnsiToWide(const std::string& ansi, std::wstring& wide) { return ToUnits(kWide, ansi, wide); }
bool WideToAnsi(const std::wstring& wide, std::string& ansi) { return FromUnits(kWide, wide, ansi); }

std::string AnsiToUtf8Lossy(const std::string& ansi) {
    std::string utf8;
    if (AnsiToUtf8(ansi, utf8)) return utf8;
    // Convert piece by piece so that one bad byte does not hide the rest of the text.
    utf8.clear();
    for (size_t i = 0; i < ansi.size();) {
        unsigned char c = static_cast<unsigned char>(ansi[i]);
        // A byte from 0x81 to 0xFE may lead a two-byte character, but not when it is the last byte
        // of the text.
        size_t len = (c >= 0x81 && c <= 0xFE && i + 1 < ansi.size()) ? 2 : 1;
        std::string piece;
        if (c < 0x80) {
            utf8 += ansi[i];
        } else if (AnsiToUtf8(ansi.substr(i, len), piece)) {
            utf8 += piece;
        } else {
            utf8 += '?';
            // Only the lead byte is given up, so the next one is looked at afresh: 0x81 followed
            // by '1' gives "?1".
            len = 1;
        }
        i += len;
    }
    return utf8;
}

}  // namespace kvwin
