/*
 * Builds, recognises and checks the paths of recordings. Names are composed as text first, then
 * tested against the disk for a free one, and the same pattern is parsed backwards later to tell a
 * download's file from a foreign one. Disk access converts the path first, and a path that cannot
 * be converted counts as missing. Results given through pointers are written only on success.
 */
#include "plugins/Kelda/Download/DownloadNaming.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "Platform/Win/Paths.h"

namespace kelda {
namespace {

constexpr const char* kExtension = ".mp4";
constexpr std::size_t kTimeDigits = 14;

// lstat describes a link itself, not its target. A link is therefore neither a file nor a folder
// to the callers, and even a dangling one occupies its name.
bool Status(const std::string& path, struct stat* info) {
    std::string utf8;
    return kvwin::AnsiFileSystemPath(path.c_str(), utf8) && ::lstat(utf8.c_str(), info) == 0;
}

std::string TimePart(const HLV_DATA_TYPE::HLV_TIME& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

}  // namespace

// "/rec/" becomes "/rec", while "/" becomes empty and is refused.
bool PrepareFolder(const std::string& text, std::string* folder) {
    std::string cut = text;
    if (!cut.empty() && cut.back() == '/') cut.pop_back();
    // A relative folder would land wherever the program happens to run.
    if (cut.empty() || cut.front() != '/' || cut.size() > kMaxPathBytes) return false;
    std::string utf8;
    if (!kvwin::AnsiFileSystemPath(cut.c_str(), utf8) || !kvwin::MakeDirectories(utf8))
        return false;
    *folder = cut;
    return true;
}

std::string FileNamePart(const std::string& cameraName) {
    std::string part = cameraName;
    for (char& c : part) {
        const auto byte = static_cast<unsigned char>(c);
        // GBK's trailing bytes start at 0x40, so no '/' or control byte is half a character.
        if (byte == '/' || byte < 0x20 || byte == 0x7F) c = '_';
    }
    return part;
}

std::string DownloadFileName(const std::string& folder, const std::string& cameraName,
                             const HLV_DATA_TYPE::HLV_TIME& start,
                             const HLV_DATA_TYPE::HLV_TIME& end) {
    return folder + "/" + FileNamePart(cameraName) + "_" + TimePart(start) + "_" + TimePart(end) +
           kExtension;
}

// Judges the text alone and never looks at the disk. It works from the end, because the camera
// name in front may itself contain digits and underscores.
bool IsDownloadFileName(const std::string& path) {
    const std::string extension = kExtension;
    if (path.size() <= extension.size() ||
        path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
        return false;
    std::string stem = path.substr(0, path.size() - extension.size());
    const auto digitsBefore = [&stem](std::size_t from) {
        std::size_t at = from;
        while (at > 0 && stem[at - 1] >= '0' && stem[at - 1] <= '9') --at;
        return at;
    };
    // A free name's "_<n>" goes first.
    std::size_t at = digitsBefore(stem.size());
    // For "Gate_20240101080000_20240101090000_2.mp4" the last group is "2", and exactly fourteen
    // digits precede its underscore, so "_2" is cut. A last group of fourteen digits is left
    // alone, since it is the end time.
    if (at < stem.size() && stem.size() - at != kTimeDigits && at > 0 && stem[at - 1] == '_' &&
        digitsBefore(at - 1) + kTimeDigits == at - 1)
        stem.resize(at - 1);
    // Then "_<start>_<end>", fourteen digits each.
    for (int time = 0; time < 2; ++time) {
        at = digitsBefore(stem.size());
        if (stem.size() - at != kTimeDigits || at == 0 || stem[at - 1] != '_') return false;
        stem.resize(at - 1);
    }
    return true;
}

// If "/rec/a.mp4" and "/rec/a_1.mp4" exist, the result is "/rec/a_2.mp4". Anything at the path
// takes the name, folders and links included. The length is checked last because the suffix adds
// to it.
bool FirstFreeFileName(const std::string& name, std::string* freeName) {
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string candidate = name;
    for (int n = 1; KindOfPath(candidate) != PathKind::kMissing; ++n)
        candidate = stem + "_" + std::to_string(n) + extension;
    if (candidate.size() > kMaxPathBytes) return false;
    *freeName = candidate;
    return true;
}

PathKind KindOfPath(const std::string& path) {
    struct stat info {};
    if (!Status(path, &info)) return PathKind::kMissing;
    if (S_ISREG(info.st_mode)) return PathKind::kFile;
    if (S_ISDIR(info.st_mode)) return PathKind::kFolder;
    return PathKind::kOther;
}

bool FileLength(const std::string& path, int64_t* length) {
    struct stat info {};
    if (!Status(path, &info) || !S_ISREG(info.st_mode)) return false;
    *length = static_cast<int64_t>(info.st_size);
    return true;
}

// A link or a folder is refused here, so deleting a row cannot remove either.
bool RemoveRegularFile(const std::string& path) {
    if (KindOfPath(path) != PathKind::kFile) return false;
    std::string utf8;
    return kvwin::AnsiFileSystemPath(path.c_str(), utf8) && ::unlink(utf8.c_str()) == 0;
}

// A path that no longer exists is cut at its last slash, so a vanished file still yields its
// folder. "/a.mp4" gives "/".
std::string FolderOfPath(const std::string& path) {
    if (KindOfPath(path) == PathKind::kFolder) return path;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace kelda
