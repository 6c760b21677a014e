#pragma once
// The play list: the player's one ordered sequence of files, and the operations every way in
// shares. Paths and names are GBK, with '/' as separator. GUI thread only.
#include <string>
#include <vector>

struct PlayItem {
    std::string name;  // the file name with its extension
    std::string path;  // the full path, never changed
    float size = 0;    // KB; slightly negative when the size could not be read
    int notPlayable = 0;
    int reserved = 0;
};

// Equal paths and names (exact) and equal sizes cut to whole KB.
bool operator==(const PlayItem& a, const PlayItem& b);

using PlayList = std::vector<PlayItem>;

// The process-wide list, empty at first use.
PlayList& GetPlayList();

// The size of a file in KB (64-bit length / 1024); -1/1024 when it cannot be read.
float FileSizeKb(const std::string& path);
// The text after the last '/' (the whole path when there is none).
std::string FileNameOf(const std::string& path);
// Appends the file with its name and size; always true.
bool AddFile(PlayList& list, const std::string& path);
// Keeps the first of equal items, in order.
void RemoveDuplicateItems(PlayList& list);
// Removes every item equal to the given one.
void RemoveItem(PlayList& list, const PlayItem& item);
// "%.2f KB", "%.2f MB", "%.2f GB" by size; empty from 1 TB on.
std::string FormatFileSize(float kb);
// The items whose name before its first '.' holds the text (exact bytes; empty text: all).
PlayList FilterList(const std::string& text);
// Whether the path's extension is ".mp4" or ".avi", in any case.
bool IsPlayableExtension(const std::string& path);
// Whether the path names an existing file.
bool FileExists(const std::string& path);
