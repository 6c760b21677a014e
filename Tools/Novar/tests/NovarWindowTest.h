#pragma once
// What the update window's tests share: a program folder with a real client database and a
// stamped client, the update server played by the HTTP peer, the updater run to its window,
// the operator's clicks and keys on the window's real controls, answers for its message
// boxes and its folder chooser, and spawners that record what would start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Client/Update/tests/UpdateFolder.h"
#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "Testing/Support/Sqlite3.h"
#include "Tools/Novar/NovarApp.h"
#include "Tools/Novar/NovarDlg.h"
#include "UiKit/DlgMessage.h"

namespace novartest {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class NovarWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(folder_.Peer().Port(), 0);
        std::filesystem::copy_file(std::string(KV_TEST_DB_DIR) + "/cms_client.db",
                                   folder_.File("cms_client.db"));
        folder_.PointAtPeer();
        ASSERT_EQ(::mkdir(downloads_.c_str(), 0700), 0);
        kvui::test::SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            boxes_.push_back(request.text);
            return IDOK;
        });
        kvui::test::SetChooserHandler([this](QFileDialog& chooser) {
            chooserTitles_.push_back(chooser.windowTitle());
            if (!chooseDownloads_) return int(QDialog::Rejected);
            chooser.selectFile(QString::fromStdString(downloads_));
            ClickAccept(chooser);
            return int(QDialog::Rejected);  // not reached once accepted
        });
    }
    void TearDown() override {
        kvui::test::SetMessageBoxHandler(nullptr);
        kvui::test::SetChooserHandler(nullptr);
        kvui::test::SetModalHandler(nullptr);
    }

    // Runs the updater in the skin stored as path; the window gets the operator's script,
    // the skinned message boxes are recorded and confirmed.
    void RunWindow(const std::function<void(CNovarDlg&)>& script) {
        kvtest::RunSqlite3(folder_.File("cms_client.db"),
                           "update SkinConfig set SkinPath = '/skin/" + skinName_ + "';");
        int windows = 0;
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&d)) {
                boxes_.push_back(box->GetMessageText());
                return IDOK;
            }
            auto* window = dynamic_cast<CNovarDlg*>(&d);
            if (window == nullptr) return IDCANCEL;
            ++windows;
            QObject::connect(window->ProgressBar(), &QProgressBar::valueChanged,
                             [this](int value) { percents_.push_back(value); });
            progress_ = window->ProgressBar();
            script(*window);
            progress_ = nullptr;
            return IDCANCEL;
        });
        CNovarApp::Options options;
        options.programFolder = folder_.Path();
        options.skinFolder = std::string(KV_BIN_DIR) + "/skin";
        options.stallMs = stallMs_;
        options.spawn = [this](const std::vector<std::string>& argv, const std::string& cwd) {
            EXPECT_EQ(argv, std::vector<std::string>{folder_.File("Tavrin")});
            clientStarts_.push_back(cwd);
            return true;
        };
        options.packageSpawn = [this](const std::vector<std::string>& argv) {
            spawned_.push_back(argv);
            return true;
        };
        CNovarApp app(options);
        app.InitInstance();
        app.ExitInstance();
        kvui::test::SetModalHandler(nullptr);
        EXPECT_EQ(windows, 1);
    }

    // The operator's click: pressed and released over the middle of a control that shows.
    static void Click(CWnd& window, UINT id) {
        CWnd* control = window.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(control, nullptr) << id;
        ASSERT_TRUE(control->IsWindowVisible()) << id;
        ASSERT_TRUE(control->IsWindowEnabled()) << id;
        kvtest::Click(*control, control->GetQWidget()->rect().center());
    }
    // The operator empties the field and types text (GBK) into it.
    static void Type(CWnd& window, UINT id, const std::string& text) {
        QWidget* field = window.GetDlgItem(static_cast<int>(id))->GetQWidget();
        field->setFocus();
        kvtest::Key(field, Qt::Key_A, Qt::ControlModifier);
        kvtest::Key(field, Qt::Key_Backspace);
        if (text.empty()) return;
        kvtest::Key(field, 0, Qt::NoModifier, kvui::ToQString(text));
    }
    static void Press(CWnd& window, UINT id, Qt::Key key) {
        kvtest::Key(*window.GetDlgItem(static_cast<int>(id)), key);
    }
    static void ClickAccept(QFileDialog& chooser) {
        auto* buttons = chooser.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        for (QAbstractButton* button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no accepting button";
    }
    void ChooseDownloads(CNovarDlg& window) {
        chooseDownloads_ = true;
        Click(window, CNovarDlg::kBrowseButtonId);
        chooseDownloads_ = false;
    }

    static std::string Text(CWnd& window, UINT id) {
        return window.GetDlgItem(static_cast<int>(id))->GetWindowText();
    }
    static bool Shown(CWnd& window, UINT id) {
        return window.GetDlgItem(static_cast<int>(id))->IsWindowVisible() != FALSE;
    }
    // Waits for the worker's notices on the GUI thread (the limit only ends a hung test).
    static bool WaitStatus(CNovarDlg& window, const std::string& text) {
        return uitest::WaitFor([&] { return window.StatusText() == text; }, 60000);
    }
    bool WaitPercent(int atLeast) {
        return uitest::WaitFor([&] { return progress_ && progress_->value() >= atLeast; }, 60000);
    }
    std::string Downloaded(const std::string& name) const { return downloads_ + "/" + name; }

    std::string skinName_ = "Nocta";
    kvupdatetest::UpdateFolder folder_;
    std::string downloads_ = folder_.File("downloads");
    long stallMs_ = 30000;
    bool chooseDownloads_ = false;
    QProgressBar* progress_ = nullptr;
    std::vector<std::string> boxes_;  // GBK
    std::vector<QString> chooserTitles_;
    std::vector<int> percents_;
    std::vector<std::string> clientStarts_;  // working folders
    std::vector<std::vector<std::string>> spawned_;
};

}  // namespace novartest
