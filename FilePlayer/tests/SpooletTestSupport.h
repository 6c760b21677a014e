#pragma once
// What the player's tests share: a program folder of their own (the Glimra package and, when
// wanted, the player library linked in from the build's program folder), a fixed desktop,
// clips made by the ffmpeg program, the main window made as the program makes it, and the
// mouse on real widgets.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QDropEvent>
#include <QDialogButtonBox>
#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FilePlayer/Binding/ModuleDirectory.h"
#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/List/PlayList.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"

namespace spooletest {

// The clips of tests that act on a file while it plays: long enough to play on, at up to four
// times the speed, however long a busy machine takes over the test.
constexpr int kPlayingClipSeconds = 60;

// A clip of the ffmpeg program's test pattern, 3 seconds (or as many as asked) at 25 pictures
// a second: "mp4" (H.264) or "avi" (MPEG-4 part 2). The build makes them once
// (FilePlayer/tests/CMakeLists.txt names the ones there are): each test runs in a process of
// its own.
inline std::string Clip(const std::string& kind, int seconds = 3) {
    const std::string path =
        std::string(KV_SPOOLET_CLIP_DIR) + "/pattern" + std::to_string(seconds) + "." + kind;
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path << " is not made by the build";
    return path;
}

using kvtest::Mouse;

inline void Click(CWnd& wnd, QPoint at = QPoint(5, 5), Qt::MouseButton button = Qt::LeftButton) {
    kvtest::Click(wnd, at, button);
}

// A click at the middle of a control (a button), as a user clicks it.
inline void Press(CWnd& button) {
    CRect r;
    button.GetClientRect(&r);
    Click(button, QPoint(static_cast<int>(r.Width()) / 2, static_cast<int>(r.Height()) / 2));
}

inline void DoubleClick(CWnd& wnd, QPoint at = QPoint(10, 10)) { kvtest::DoubleClick(wnd, at); }

// Files dragged from the desktop onto a window and dropped at a point of it.
inline bool DropFiles(CWnd& wnd, const std::vector<std::string>& paths, QPoint at = QPoint(20, 20)) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data.setUrls(urls);
    QWidget* w = wnd.GetQWidget();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &drop);
    return drop.isAccepted();
}

// A hang guard only: the condition is an event the test waits for.
inline bool WaitFor(const std::function<bool()>& done) { return uitest::WaitFor(done, 120000); }

// The player in a program folder of its own, on a 1920 x 1080 screen.
class SpooletTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        dir_ = folder_.path().toStdString() + "/";
        ASSERT_EQ(::symlink((std::string(KV_BIN_DIR) + "/skin").c_str(), (dir_ + "skin").c_str()), 0);
        if (withPlayer_) {
            ASSERT_EQ(::symlink((std::string(KV_BIN_DIR) + "/player").c_str(),
                                (dir_ + "player").c_str()),
                      0);
        }
        spoolet::SetModuleDirectoryForTests(dir_);
        glimra_ = LoadResourceModule(dir_ + "skin/Glimra");
        ASSERT_NE(glimra_, 0);
        SetGlimraModule(glimra_);
        GetPlayList().clear();
        kvui::test::SetScreenProvider([this] { return screen_; });
        kvui::test::SetWorkAreaProvider([this] {
            return RECT{0, 0, screen_.cx, screen_.cy - 40};
        });
        kvui::test::SetCursorProvider([this](POINT* p) {
            *p = cursor_;
            return true;
        });
        kvui::test::UseManualTimers(true);
    }
    void TearDown() override {
        if (main_ != nullptr) {
            if (main_->GetSafeHwnd()) main_->DestroyWindow();
            main_.reset();
        }
        kvui::test::SetModalHandler(nullptr);
        kvui::test::SetMenuHandler(nullptr);
        kvui::test::SetChooserHandler(nullptr);
        kvui::test::UseManualTimers(false);
        kvui::test::SetScreenProvider(nullptr);
        kvui::test::SetWorkAreaProvider(nullptr);
        kvui::test::SetCursorProvider(nullptr);
        GetPlayList().clear();
        SetGlimraModule(0);
        FreeResourceModule(glimra_);
        spoolet::SetModuleDirectoryForTests("");
    }

    // The main window as the program makes it, shown, without its modal run.
    CSpooletDlg& MakeMain() {
        main_ = std::make_unique<CSpooletDlg>();
        EXPECT_TRUE(main_->Create(spoolet::kMainTemplate, nullptr));
        main_->ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
        return *main_;
    }

    // A clip copied into the program folder under that name (folders made as needed).
    std::string Copy(const std::string& name, const char* kind = "mp4", int seconds = 3) {
        const std::string path = dir_ + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(Clip(kind, seconds), path,
                                   std::filesystem::copy_options::overwrite_existing);
        return path;
    }
    // The play list of these files, shown in the panel.
    void ShowList(const std::vector<std::string>& paths) {
        GetPlayList().clear();
        for (const std::string& p : paths) AddFile(GetPlayList(), p);
        main_->List()->FillRows(GetPlayList());
    }
    // A click on a row of the play list panel.
    void ClickRow(int row);

    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + name, std::ios::binary) << text;
    }

    // Answers the next message dialogs with the text they show, closing each by its button.
    void RecordDialogs() {
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* notice = dynamic_cast<CDlgNotice*>(&dialog)) {
                shownTexts_.push_back(notice->MessageText());
                Click(notice->RightButton(), QPoint(20, 10));
                return IDCANCEL;
            }
            return IDCANCEL;
        });
    }

    bool withPlayer_ = true;
    QTemporaryDir folder_;
    std::string dir_;
    HMODULE glimra_ = 0;
    SIZE screen_{1920, 1080};
    POINT cursor_{5, 5};
    std::unique_ptr<CSpooletDlg> main_;
    std::vector<std::string> shownTexts_;
};

}  // namespace spooletest

namespace spooletest {

inline void SpooletTest::ClickRow(int row) {
    CPlayListCtrl& list = main_->List()->ListCtrl();
    CRect r;
    ASSERT_TRUE(list.GetItemRect(row, &r, LVIR_BOUNDS));
    const CPoint at(30, r.top + 10);
    // As a user waits for the window to show: under X the list takes its size, and its columns
    // their widths, only once the server has mapped it.
    ASSERT_TRUE(WaitFor([&] {
        QCoreApplication::processEvents();
        return list.HitTest(at) == row;
    }));
    Click(list, QPoint(at.x, at.y));
}

// The file dialog's accepting button, clicked as a user clicks it.
inline void ClickAccept(QFileDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no accepting button";
}

// The chooser's answer: these files selected and accepted.
inline std::function<int(QFileDialog&)> Choose(const std::vector<std::string>& paths) {
    return [paths](QFileDialog& d) {
        QStringList names;
        for (const std::string& p : paths) names << "\"" + QFileInfo(QString::fromStdString(p)).fileName() + "\"";
        if (!paths.empty()) d.setDirectory(QFileInfo(QString::fromStdString(paths[0])).absolutePath());
        d.selectFile(names.size() == 1 ? names[0].mid(1, names[0].size() - 2) : names.join(' '));
        ClickAccept(d);
        return static_cast<int>(QDialog::Rejected);
    };
}

// Whether a picture of the player has reached the window's video surface.
inline bool HasVideoFrame(CWnd& surface) {
    auto frames = WindowRegistry::Instance().Surface(surface.GetSafeHwnd(), false);
    return frames && frames->ReadFrame([](const uint8_t*, int, int, int, const RECT*) {});
}

// The colour of a window's pixel as the screen shows it (children included).
inline COLORREF PixelOf(CWnd& wnd, int x, int y) {
    const QImage image = wnd.GetQWidget()->grab().toImage();
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

}  // namespace spooletest
