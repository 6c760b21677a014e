/*
 * Turns a camera name and a local time into a path that no file has yet. NowLocal supplies the
 * time for the two stamps, FileNamePart filters the name byte by byte, and FreeFilePath probes the
 * disk for an unused path. Paths stay GBK throughout; just the probe converts them to UTF-8.
 */
#include "plugins/Lumet/Pane/PaneFileNames.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <ctime>

#include "Platform/Win/CodePage.h"
#include "plugins/Lumet/Pane/PaneTexts.h"

namespace lumet {
namespace {

std::atomic<test::LocalClock> g_clock{nullptr};

LocalStamp SystemLocal() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Seconds and milliseconds come from the same clock reading, so they can't fall on different
    // sides of a second boundary.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        now.time_since_epoch()).count() % 1000;
    LocalStamp t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(ms);
    return t;
}

bool Exists(const std::string& gbkPath) {
    std::string utf8;
    if (!kvwin::AnsiToUtf8(gbkPath, utf8)) utf8 = gbkPath;
    struct stat info {};
    // lstat doesn't follow links, so a symbolic link whose target is gone still counts as a taken
    // name.
    return ::lstat(utf8.c_str(), &info) == 0;
}

// The longest run of "_N" we try before giving up: far beyond what one second can fill.
constexpr int kMaxSuffix = 100000;

}  // namespace

LocalStamp NowLocal() {
    // Loaded once, so the pointer can't turn null between the test and the call.
    const test::LocalClock clock = g_clock.load();
    return clock != nullptr ? clock() : SystemLocal();
}

std::string SnapshotStamp(const LocalStamp& t) {
    return Format("%04d%02d%02d%02d%02d%02d%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
}

std::string RecordStamp(const LocalStamp& t) {
    return Format("%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
}

std::string FileNamePart(const std::string& cameraName) {
    std::string part;
    for (size_t i = 0; i < cameraName.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(cameraName[i]);
        // A double-byte character stays whole: its second byte may be 0x5C, the '\' byte.
        if (c >= 0x81 && c <= 0xFE && i + 1 < cameraName.size()) {
            part += cameraName.substr(i, 2);
            ++i;
            continue;
        }
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) continue;
        // Dropped characters leave part empty, so a dot after them is still a leading one: "/.a.b"
        // becomes "a.b".
        if (c == '.' && part.empty()) continue;
        part += static_cast<char>(c);
    }
    return part;
}

std::string TrimFolder(const std::string& folder) {
    // "/" becomes empty, and the "/" that FreeFilePath puts in makes it "/name" again.
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\'))
        return folder.substr(0, folder.size() - 1);
    return folder;
}

std::string FreeFilePath(const std::string& folder, const std::string& name,
                         const char* extension) {
    const std::string base = folder + "/" + name;
    if (!Exists(base + extension)) return base;
    // With a.jpg and a_1.jpg in the folder, name "a" and extension ".jpg" give folder/a_2.
    for (int n = 1; n < kMaxSuffix; ++n) {
        const std::string candidate = base + "_" + std::to_string(n);
        if (!Exists(candidate + extension)) return candidate;
    }
    return base + "_" + std::to_string(kMaxSuffix);
}

namespace test {
void SetLocalClock(LocalClock clock) { g_clock.store(clock); }
}  // namespace test

}  // namespace lumet
