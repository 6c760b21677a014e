#pragma once
// The kit's file and folder choosers over Qt's own file dialog. Paths are GBK both ways; the
// chosen path comes back as the dialog gives it, and each caller checks it by its own rules.
// No shell runs. GUI thread only; tests answer them through kvui::test::SetChooserHandler.
#include <string>
#include <vector>

class CWnd;

constexpr int kChooserChosen = 1;
constexpr int kChooserCancelled = 2;

// The folder browser titled "选择位置：", showing folders only and opened at the folder the
// path names. kChooserChosen with the chosen folder in path; otherwise kChooserCancelled and
// an empty path (also for a folder whose name has no GBK form).
int ChooseFolder(CWnd* owner, std::string& path);
// The same browser under another title (GBK).
int ChooseFolder(CWnd* owner, std::string& path, const char* title);

// The open-file dialog for one extension (without the dot: "wav" filters "wav文件 (*.wav)"),
// proposing the file the path names; only an existing file can be chosen. kChooserChosen with
// its full path in path; otherwise kChooserCancelled and an empty path.
int ChooseFile(std::string& path, const char* extension, CWnd* parent);

// The open-file dialog titled title over Qt's name filters ("text (*.a *.b);;text (*)", the
// first one chosen), for one existing file or several. kChooserChosen with the paths in the
// dialog's order; otherwise kChooserCancelled and no path (also when a chosen name has no GBK
// form).
int ChooseFiles(CWnd* owner, const char* title, const char* filters, bool multiple,
                std::vector<std::string>& paths);
