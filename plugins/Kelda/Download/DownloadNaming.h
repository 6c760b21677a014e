#pragma once
// Where a download's file goes and what it is called. Texts are GBK, as the settings and the
// camera cache hold them; the file system sees them through the window layer's path form.
#include <cstdint>
#include <string>

#include "Common/Domain/HlvTime.h"

namespace kelda {

// A folder or a whole file name longer than this fails: it is never cut.
constexpr std::size_t kMaxPathBytes = 260;

// The folder of a new row: one trailing '/' cut; made with its missing parents. False for an
// empty or relative text, one over kMaxPathBytes, or a folder that cannot be made.
bool PrepareFolder(const std::string& text, std::string* folder);
// The camera's name as part of a file name: '/' and control characters become '_'.
std::string FileNamePart(const std::string& cameraName);
// "<folder>/<camera>_<start>_<end>.mp4", the times as %04d%02d%02d%02d%02d%02d.
std::string DownloadFileName(const std::string& folder, const std::string& cameraName,
                             const HLV_DATA_TYPE::HLV_TIME& start,
                             const HLV_DATA_TYPE::HLV_TIME& end);
// Whether the path's name is a download's: "<camera>_<start>_<end>.mp4", the times of
// fourteen digits, or a free name made of it ("..._<n>.mp4").
bool IsDownloadFileName(const std::string& path);
// The name itself when nothing is there, else the first free "<name>_1.mp4", "<name>_2.mp4"
// ...: a fresh download never writes into another one's file. False when the name is over
// kMaxPathBytes.
bool FirstFreeFileName(const std::string& name, std::string* freeName);

enum class PathKind { kMissing, kFile, kFolder, kOther };
// What the path names, links not followed.
PathKind KindOfPath(const std::string& path);
// The length of the regular file at the path; false when there is none.
bool FileLength(const std::string& path, int64_t* length);
// Removes the path only when it names a regular file.
bool RemoveRegularFile(const std::string& path);
// The folder that holds a row's path: the path itself for a folder, else its parent.
std::string FolderOfPath(const std::string& path);

}  // namespace kelda
