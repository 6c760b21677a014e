/*
 * Lets the user pick a folder, a file or several files through a modal Qt dialog, with paths going
 * in and out as GBK bytes. The choosers set up a QFileDialog and run it through Exec, the
 * single-path ones by way of Run, which also converts the result. A path that cannot be converted
 * is reported as cancelled, so a caller gets either complete paths or none.
 */
#include "UiKit/FileChoosers.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/Wnd.h"
#include "Platform/Win/CodePage.h"

namespace kvchooser {

QWidget* WidgetOf(CWnd* wnd) { return wnd != nullptr ? wnd->GetQWidget() : nullptr; }

// A GBK path as Qt names files; empty when it is not GBK.
QString ToQtPath(const std::string& path) {
    std::u16string wide;
    if (path.empty() || !kvwin::AnsiToUtf16(path, wide)) return QString();
    return QString::fromStdU16String(wide);
}

// The chosen path in GBK; false when one of its characters has no GBK form, since a '?' in its
// place would name another file.
bool FromQtPath(const QString& chosen, std::string& path) {
    return !chosen.isEmpty() && kvwin::Utf16ToAnsi(chosen.toStdU16String(), path);
}

// Qt's own dialog on every desktop, so that it looks alike everywhere and a test can reach
// it; a test's answer comes from inside its loop.
bool Exec(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Fires once the dialog's own event loop runs, as exec blocks until the dialog closes.
    // Visibility is checked again after AnswerChooser, which may itself have closed the dialog.
    // The cast is needed because done is public in QDialog but protected in QFileDialog.
    QTimer::singleShot(0, &dialog, [&dialog] {
        int answer = QDialog::Rejected;
        if (dialog.isVisible() && kvui::detail::AnswerChooser(dialog, &answer) &&
            dialog.isVisible())
            static_cast<QDialog&>(dialog).done(answer);
    });
    return dialog.exec() == QDialog::Accepted;
}

// Here path is output alone: callers have already used it as the starting place. It is empty after
// anything but a successful choice, so a caller that wants its old path after a cancel must keep a
// copy.
int Run(QFileDialog& dialog, std::string& path) {
    const bool accepted = Exec(dialog);
    const QStringList chosen = dialog.selectedFiles();
    path.clear();
    if (!accepted || chosen.isEmpty() || !FromQtPath(chosen.front(), path)) {
        path.clear();
        return kChooserCancelled;
    }
    return kChooserChosen;
}

}  // namespace kvchooser

int ChooseFolder(CWnd* owner, std::string& path) { return ChooseFolder(owner, path, "选择位置："); }

int ChooseFolder(CWnd* owner, std::string& path, const char* title) {
    QFileDialog dialog(kvchooser::WidgetOf(owner), kvui::ToQString(title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const QString start = kvchooser::ToQtPath(path);
    if (!start.isEmpty()) dialog.setDirectory(start);
    return kvchooser::Run(dialog, path);
}

int ChooseFile(std::string& path, const char* extension, CWnd* parent) {
    const std::string ext = extension != nullptr ? extension : "";
    QFileDialog dialog(kvchooser::WidgetOf(parent), kvui::ToQString("打开"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // For the extension "txt" the filter reads "txt文件 (*.txt)".
    dialog.setNameFilter(kvui::ToQString(ext + "文件 (*." + ext + ")"));
    dialog.setDefaultSuffix(kvui::ToQString(ext));
    const QString proposed = kvchooser::ToQtPath(path);
    if (!proposed.isEmpty()) {
        const QFileInfo info(proposed);
        // An existing folder is opened as it is. Anything else, even a path that does not exist,
        // is split: "/a/b.txt" opens "/a" and proposes "b.txt".
        if (info.isDir()) {
            dialog.setDirectory(proposed);
        } else {
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
    return kvchooser::Run(dialog, path);
}

int ChooseFiles(CWnd* owner, const char* title, const char* filters, bool multiple,
                std::vector<std::string>& paths) {
    QFileDialog dialog(kvchooser::WidgetOf(owner), kvui::ToQString(title != nullptr ? title : ""));
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (filters != nullptr) dialog.setNameFilter(kvui::ToQString(filters));
    // Cleared before the dialog runs, so a cancel also leaves the list empty.
    paths.clear();
    if (!kvchooser::Exec(dialog)) return kChooserCancelled;
    for (const QString& chosen : dialog.selectedFiles()) {
        std::string path;
        // One name without a GBK form drops the whole selection, so the caller does not work on
        // part of it unknowingly.
        if (!kvchooser::FromQtPath(chosen, path)) {
            paths.clear();
            return kChooserCancelled;
        }
        paths.push_back(path);
    }
    return paths.empty() ? kChooserCancelled : kChooserChosen;
}
