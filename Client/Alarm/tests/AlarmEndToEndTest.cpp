// The client against the TestPlatform program: it logs in by the auto-login record stored
// through its own sealing, logs in to the alarm service the platform names, and an alarm typed
// into the program's standard input reaches the alarm pop-up with automatic pop-up on. The main
// window with the pop-up expanded is saved in the skin of the test; afterwards no file the
// client wrote holds the password.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "Client/Alarm/DlgAlarm.h"
#include "Client/App/AutoLoginStore.h"
#include "Client/App/CorvelLife.h"
#include "Client/App/MainFrameShell.h"
#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/Frame/DlgFini.h"
#include "Client/Frame/DlgInit.h"
#include "Client/Frame/MainFrame.h"
#include "Client/Login/DlgLoginning.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Win/Paths.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/Sqlite3.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace alarm_end_to_end_test {

constexpr const char* kCamera = "34020000001310000001";
constexpr const char* kPassword = "Alarm-pw-61";

// The TestPlatform program with its standard input and output; ended by SIGTERM as an
// operator ends it, also when the test fails half-way.
class PlatformProgram {
public:
    explicit PlatformProgram(const std::string& usersFile)
        : process_({KV_BIN_DIR "/TestPlatform", "--sip-port", "0", "--pace", "0", "--users-file",
                    usersFile}) {}
    ~PlatformProgram() { process_.Signal(SIGTERM); }

    // The first line that matches, or empty when none came in time.
    std::string WaitForLine(const std::regex& pattern, int deadlineMs = 30000) {
        for (std::string line; !(line = process_.ReadLine(deadlineMs)).empty();) {
            seen_ += line + "\n";
            if (std::regex_search(line, pattern)) return line;
        }
        return std::string();
    }
    void Send(const std::string& line) { process_.Send(line + "\n"); }
    // Every line read so far, to tell what the platform saw when a wait fails.
    const std::string& Seen() const { return seen_; }

private:
    kvtest::ChildProcess process_;
    std::string seen_;
};

// The files below `root` whose bytes hold `text`.
std::vector<std::string> FilesHolding(const std::string& root, const std::string& text) {
    std::vector<std::string> found;
    std::error_code error;
    if (root.empty() || !std::filesystem::is_directory(root, error)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
        if (!entry.is_regular_file(error)) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        if (bytes.find(text) != std::string::npos) found.push_back(entry.path().string());
    }
    return found;
}

// The pop-up carrying the alarm bar, once the frame has made it.
CDlgAlarm* FindAlarmPopup() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* popup = dynamic_cast<CDlgAlarm*>(CWnd::FromWidget(widget))) return popup;
    }
    return nullptr;
}

// The main window as the screen shows it: the pop-up is a window of its own over its bottom.
QImage ScreenOf(CWnd& frame, CDlgAlarm& popup) {
    QImage image = frame.GetQWidget()->grab().toImage();
    QPainter painter(&image);
    const QPoint offset =
        popup.GetQWidget()->geometry().topLeft() - frame.GetQWidget()->geometry().topLeft();
    painter.drawImage(offset, popup.GetQWidget()->grab().toImage());
    return image;
}

class AlarmEndToEnd : public testing::TestWithParam<const char*> {};

TEST_P(AlarmEndToEnd, AnAlarmTypedIntoThePlatformReachesThePopupOfTheLoggedInClient) {
    const std::string folder = apptest::TempFolder();
    for (const char* name : {"cms_client.db", "log.db", "videocomparer.db"})
        std::filesystem::copy_file(std::string(KV_TEST_DB_DIR) + "/" + name, folder + name);
    // The platform's users lie apart: only what the client wrote is searched afterwards.
    const std::string users = apptest::TempFolder() + "users.txt";
    std::ofstream(users) << "admin:" << kPassword << "\n";
    PlatformProgram program(users);
    std::smatch port;
    const std::string banner = program.WaitForLine(std::regex("SIP sip:\\S+@127\\.0\\.0\\.1:"));
    ASSERT_TRUE(std::regex_search(banner, port, std::regex("127\\.0\\.0\\.1:(\\d+) "))) << banner;

    CorvelLife life;
    std::istringstream password(std::string(kPassword) + "\n");
    std::ostringstream errors;
    ASSERT_EQ(kvapp::StoreAutoLogin(life, folder, {"127.0.0.1", port[1].str(), "admin"}, password,
                                    errors),
              0)
        << errors.str();
    ASSERT_NE(life.GetInstance(), nullptr);
    ASSERT_EQ(life.OpenLocalDB((folder + "cms_client.db").c_str()), 0);
    std::string skin = GetParam();
    life.GetInstance()->SetSkinPath(skin);
    life.CloseLocalDB();
    life.UnInstance();

    std::vector<std::string> boxes;
    kvui::test::SetMessageBoxHandler([&](const MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return IDOK;
    });
    kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
        if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) {
            boxes.push_back(box->GetMessageText());
            return IDOK;
        }
        // The login progress, the start-up loading and the exit window end by themselves.
        if (dynamic_cast<CDlgLoginning*>(&dialog) || dynamic_cast<CDlgFini*>(&dialog) ||
            dynamic_cast<CDlgInit*>(&dialog)) {
            uitest::WaitFor([&dialog] { return !dialog.IsInModalLoop(); }, 60000);
            return IDCANCEL;
        }
        boxes.push_back("a dialog that should not come up");
        return IDCANCEL;
    });
    CTavrinApp app(life, apptest::FolderOptions(folder, std::string(KV_BIN_DIR) + "/skin"));
    ASSERT_TRUE(app.InitInstance());
    for (const std::string& box : boxes) ADD_FAILURE() << "message box: " << box;
    auto* shell = dynamic_cast<CMainFrameShell*>(app.Frame());
    ASSERT_NE(shell, nullptr);
    CMainFrame* frame = shell->Frame();

    // The platform names its alarm service and the client logs in there.
    EXPECT_FALSE(program.WaitForLine(std::regex("^alarm REGISTER \\S*admin .* -> 200")).empty());
    ASSERT_TRUE(uitest::WaitFor([&] { return frame->AlarmLoggedIn(); }, 30000));
    CDlgAlarm* popup = FindAlarmPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsWindowVisible());
    CDlgAlarmEvent& bar = popup->EventWindow();
    CPngButton* autoPopup = bar.Button(CDlgAlarmEvent::kAutoPopupOn);
    ASSERT_NE(autoPopup, nullptr);
    EXPECT_TRUE(autoPopup->IsWindowEnabled()) << "the alarm controls follow the login";
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kAutoPopupOn, BN_CLICKED), 0);
    ASSERT_TRUE(bar.IsAutoPopup());

    program.Send(std::string("alarm ") + kCamera + " 3");
    EXPECT_FALSE(
        program.WaitForLine(std::regex(std::string("alarm ") + kCamera + " 3: 200")).empty());
    ASSERT_TRUE(uitest::WaitFor([&] { return bar.AlarmList().RowCount() == 1; }, 20000));
    EXPECT_EQ(bar.AlarmList().List().GetItemText(0, 1), std::string("东门入口(") + kCamera + ")");
    EXPECT_EQ(bar.AlarmList().List().GetItemText(0, 2), "移动侦测");
    // The time as the notice carried it, the platform's own text.
    EXPECT_TRUE(std::regex_match(bar.AlarmList().List().GetItemText(0, 0),
                                 std::regex("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}")))
        << bar.AlarmList().List().GetItemText(0, 0);
    // The camera the notice links to its source is kept in the log database for the preview.
    EXPECT_EQ(kvtest::Sqlite3Value(folder + "log.db",
                                   "select AlarmSrcDevID || '|' || CameraID from alarm_info;"),
              std::string(kCamera) + "|" + kCamera);

    // The operator opens the bar with its "报警" button to read the alarm.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kAlarmTab, BN_CLICKED), 0);
    ASSERT_TRUE(uitest::WaitFor([&] { return frame->IsAlarmExpanded(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        ScreenOf(*frame, *popup)
            .save(kittest::ScreenshotDir() + "/client_alarm_popup_" + skin.c_str() + ".png"));

    // An interrupt runs the frame's exit; the loop ends after it.
    QTimer::singleShot(0, [] { kill(getpid(), SIGINT); });
    QCoreApplication::exec();
    EXPECT_TRUE(frame->IsClosed());
    // The unregister goes without waiting for its answer, and the exit may end the stack
    // before the challenge to it is answered: its arrival is what shows the client left.
    EXPECT_FALSE(program.WaitForLine(std::regex("^alarm REGISTER \\S*admin ")).empty())
        << "the client left the alarm service; the platform saw:\n" << program.Seen();
    app.ExitInstance();

    // Nothing the client wrote holds the password in the clear; the record holds it sealed.
    for (const std::string& root :
         {folder, kvwin::GetUserStateFolder(), kvwin::GetUserConfigFolder()}) {
        EXPECT_EQ(FilesHolding(root, kPassword), std::vector<std::string>()) << root;
    }
    EXPECT_EQ(FilesHolding(folder, "$kvs1$"), std::vector<std::string>{folder + "cms_client.db"});
    kvui::test::SetMessageBoxHandler(nullptr);
    kvui::test::SetModalHandler(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Skins, AlarmEndToEnd, testing::Values("Nocta", "Cyano"));

}  // namespace alarm_end_to_end_test
