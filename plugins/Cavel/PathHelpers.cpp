/*
 * Small path helpers for the configuration pages: splitting and checking typed paths, wrapping the
 * kit's choosers, comparing without case and adding the final slash.
 */
#include "plugins/Cavel/PathHelpers.h"

#include <cctype>
#include <cstring>

#include "UiKit/FileChoosers.h"

namespace cavel {

// Appends to pieces without clearing it. Empty pieces are kept except at the end: "/a//b/" gives
// "", "a", "", "b".
void SplitString(const std::string& text, char delimiter, std::vector<std::string>& pieces) {
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::string::npos;
         at = text.find(delimiter, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
}

bool IsValidPath(const std::string& path) {
    std::vector<std::string> pieces;
    SplitString(path, '/', pieces);
    // Only an empty text gives no pieces; "/" gives one empty piece and passes.
    if (pieces.empty()) return false;
    for (const std::string& piece : pieces) {
        if (piece.find_first_of(":*?\"<>|") != std::string::npos) return false;
    }
    return true;
}

// The kit's choosers already empty the path on anything but a choice.
int ChooseFolder(CWnd* owner, std::string& path) {
    return ::ChooseFolder(owner, path) == kChooserChosen ? kChosen : kNotChosen;
}

int ChooseFile(std::string& path, const char* extension, CWnd* parent) {
    return ::ChooseFile(path, extension, parent) == kChooserChosen ? kChosen : kNotChosen;
}

int CompareNoCase(const std::string& a, const std::string& b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // The cast matters because toupper is undefined for negative char values.
        const int x = std::toupper(static_cast<unsigned char>(a[i]));
        const int y = std::toupper(static_cast<unsigned char>(b[i]));
        if (x != y) return x - y;
    }
    // With an equal common part the shorter text sorts first: "abc" against "ABCD" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string WithFinalSlash(std::string path) {
    // An empty path becomes "/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

}  // namespace cavel
