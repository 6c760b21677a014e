#pragma once
// The small helpers the configuration pages share: the check of a typed path, the split it
// uses, the folder and file choosers and a comparison that ignores letter case. Texts are
// GBK, examined byte by byte. GUI thread for the choosers; the rest anywhere.
#include <string>
#include <vector>

class CWnd;

namespace cavel {

constexpr int kChosen = 1;
constexpr int kNotChosen = 2;

// Each delimiter ends a piece, empty ones too; the rest after the last delimiter only when
// it is not empty. An empty text gives no piece.
void SplitString(const std::string& text, char delimiter, std::vector<std::string>& pieces);
// Split at "/"; false for no piece or a piece holding any of : * ? " < > |. Relative paths
// and empty pieces pass; whether the folder exists is not asked.
bool IsValidPath(const std::string& path);
// The folder browser opened at path. kChosen with the folder in path; otherwise kNotChosen
// and an empty path.
int ChooseFolder(CWnd* owner, std::string& path);
// The open-file dialog for one extension proposing path. kChosen with the file's full path;
// otherwise kNotChosen and an empty path.
int ChooseFile(std::string& path, const char* extension, CWnd* parent);
// 0 when equal after upper-casing each byte by the C library's rule, else non-zero.
int CompareNoCase(const std::string& a, const std::string& b);
// The path with a final "/" unless it has one already.
std::string WithFinalSlash(std::string path);

}  // namespace cavel
