/*
 * Runs ChooseFile and ChooseFolder on Qt file dialogs with nobody at the screen: a handler set
 * through SetChooserHandler receives the dialog, acts as the user and returns a dialog code. The
 * path argument goes in as the proposal and comes out as the choice, or empty after a cancel, so
 * the tests check it together with the result code. The fixture fills a temporary folder for each
 * test. Callers hold paths as GBK strings while Qt uses Unicode, so names pass through ToQString
 * and FromQString on the way. The handler is global and is removed after each test.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <functional>

#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Win/CodePage.h"
#include "UiKit/FileChoosers.h"

namespace kv_filechooserstest {

// The dialog's accepting button, clicked as a user clicks it.
void ClickAccept(QFileDialog& dialog) {
    // Finds the button by its role, so labels and language do not matter. A failed ASSERT leaves
    // this helper but not the calling handler, which then goes on to its own return value.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
            ASSERT_TRUE(button->isEnabled());
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no accepting button";
}

// A folder with "报警.wav", "说明.txt", a file whose name has no GBK form and a sub-folder
// "录像"; every name is GBK here, as the client holds it.
class FileChoosersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        root_ = kvui::FromQString(dir_.path());
        // The third name cannot pass through ToQString, having no GBK form, and is built from
        // UTF-16 directly.
        for (const QString& name : {kvui::ToQString("报警.wav"), kvui::ToQString("说明.txt"),
                                    QString::fromStdU16String(u"\U0001F3B5.wav")}) {
            QFile file(dir_.filePath(name));
            // Opening for writing is what creates the file; it stays empty and is closed when the
            // object goes out of scope.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(dir_.path()).mkdir(kvui::ToQString("录像")));
    }
    void TearDown() override { kvui::test::SetChooserHandler(nullptr); }

    QString QtPath(const char* name) const { return dir_.filePath(kvui::ToQString(name)); }

    QTemporaryDir dir_;
    std::string root_;
};

TEST_F(FileChoosersTest, FileChooserOffersOneExtensionAndGivesTheChosenPath) {
    struct Case {
        const char* what;
        std::string proposed;
        std::function<int(QFileDialog&)> user;
        int result;
        std::string path;
    };
    const auto choose = [](const QString& file) {
        // The path is captured by value because the returned function runs later, when the
        // argument may be gone.
        return [file](QFileDialog& d) {
            d.selectFile(file);
            ClickAccept(d);
            return static_cast<int>(QDialog::Rejected);  // not reached once accepted
        };
    };
    const std::string wav = root_ + "/报警.wav";
    // In "chosen" the proposed file does not exist and merely leads the dialog to its folder. In
    // "proposed and kept" nothing is selected, so the proposal must already be the selection. In
    // "no GBK name" the user does accept a file, but its path cannot be given back in the caller's
    // encoding, so the result is a cancel with an empty path.
    for (const Case& c : {
             Case{"chosen", root_ + "/说明.wav", choose(QtPath("报警.wav")), kChooserChosen, wav},
             Case{"proposed and kept", wav, [](QFileDialog&) { return int(QDialog::Accepted); },
                  kChooserChosen, wav},
             Case{"cancelled", wav,
                  [](QFileDialog& d) {
                      d.reject();
                      return 0;
                  },
                  kChooserCancelled, ""},
             Case{"no GBK name", wav,
                  choose(dir_.filePath(QString::fromStdU16String(u"\U0001F3B5.wav"))),
                  kChooserCancelled, ""},
         }) {
        // The dialog's set-up is checked in here because the test has no access to the dialog
        // outside the call. The handler refers to locals of this pass; the next pass replaces it
        // and TearDown removes the last one.
        kvui::test::SetChooserHandler([&](QFileDialog& d) {
            EXPECT_EQ(d.windowTitle(), kvui::ToQString("打开")) << c.what;
            EXPECT_EQ(d.nameFilters(), QStringList{kvui::ToQString("wav文件 (*.wav)")}) << c.what;
            EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile) << c.what;
            EXPECT_EQ(d.directory().absolutePath(), dir_.path()) << c.what;
            return c.user(d);
        });
        // A copy, since ChooseFile writes its answer into the variable it is given.
        std::string path = c.proposed;
        EXPECT_EQ(ChooseFile(path, "wav", nullptr), c.result) << c.what;
        EXPECT_EQ(path, c.path) << c.what;
    }
}

TEST_F(FileChoosersTest, FolderChooserOpensAtThePathAndGivesTheChosenFolder) {
    struct Case {
        const char* what;
        std::function<int(QFileDialog&)> user;
        int result;
        std::string path;
    };
    const std::string folder = root_ + "/录像";
    for (const Case& c : {
             Case{"chosen",
                  [&](QFileDialog& d) {
                      // In folder mode selectFile takes a directory, here the sub-folder, while
                      // the dialog itself opens at the root that was passed in.
                      d.selectFile(QtPath("录像"));
                      ClickAccept(d);
                      return int(QDialog::Rejected);
                  },
                  kChooserChosen, folder},
             Case{"cancelled", [](QFileDialog&) { return int(QDialog::Rejected); },
                  kChooserCancelled, ""},
         }) {
        kvui::test::SetChooserHandler([&](QFileDialog& d) {
            // The title used when the caller passes none; the next test passes its own as the
            // third argument.
            EXPECT_EQ(d.windowTitle(), kvui::ToQString("选择位置：")) << c.what;
            EXPECT_EQ(d.fileMode(), QFileDialog::Directory) << c.what;
            EXPECT_TRUE(d.testOption(QFileDialog::ShowDirsOnly)) << c.what;
            EXPECT_EQ(d.directory().absolutePath(), dir_.path()) << c.what;
            return c.user(d);
        });
        std::string path = root_;
        EXPECT_EQ(ChooseFolder(nullptr, path), c.result) << c.what;
        EXPECT_EQ(path, c.path) << c.what;
    }
}

TEST_F(FileChoosersTest, FolderChooserCanCarryItsCallersTitle) {
    QString title;
    kvui::test::SetChooserHandler([&](QFileDialog& d) {
        // Copied out during the call, for comparison after the chooser has returned.
        title = d.windowTitle();
        return int(QDialog::Rejected);
    });
    std::string path = root_;
    EXPECT_EQ(ChooseFolder(nullptr, path, "请选择一个文件夹："), kChooserCancelled);
    EXPECT_EQ(title, kvui::ToQString("请选择一个文件夹："));
}

// The path comes back as the dialog gives it: a name with spaces and shell characters is a
// name, nothing runs it.
TEST_F(FileChoosersTest, ShellCharactersInAChosenNameComeBackAsTheyAre) {
    const QString odd = dir_.filePath("a b;$(touch x)`y`.wav");
    QFile file(odd);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    kvui::test::SetChooserHandler([&](QFileDialog& d) {
        d.selectFile(odd);
        ClickAccept(d);
        return int(QDialog::Rejected);
    });
    // No proposal at all: an empty path must still let the user choose a file by its full path.
    std::string path;
    EXPECT_EQ(ChooseFile(path, "wav", nullptr), kChooserChosen);
    EXPECT_EQ(path, root_ + "/a b;$(touch x)`y`.wav");
    EXPECT_FALSE(QFile::exists(dir_.filePath("x")));
}

TEST_F(FileChoosersTest, WithoutAUserEveryChooserIsCancelled) {
    std::string file = root_ + "/报警.wav";
    // No handler is set in this test. The proposal names an existing file and is emptied all the
    // same, so callers must not expect their old path to survive a cancel.
    EXPECT_EQ(ChooseFile(file, "wav", nullptr), kChooserCancelled);
    EXPECT_EQ(file, "");
    std::string folder = root_;
    EXPECT_EQ(ChooseFolder(nullptr, folder), kChooserCancelled);
    EXPECT_EQ(folder, "");
}

}  // namespace kv_filechooserstest
