// The start-up with the program's own frame over the host's test modules: the plug-ins are
// loaded and their windows made hidden, the home page is current; closing the frame tells the
// plug-ins, logs out, destroys their windows, and the exit uninitialises them before the
// business layer goes. The close here is a termination signal.
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

#include "Client/App/MinimalFrame.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/Host/UIManager.h"
#include "Client/Host/tests/HostTestSupport.h"
#include "Client/Login/DlgLoginning.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/tests/KitTestSupport.h"

namespace minimal_frame_test {

class MinimalFrameStartUp : public kittest::KitTest {};

TEST_F(MinimalFrameStartUp, PlugInsLiveBetweenTheFrameAndTheBusinessLayer) {
    ASSERT_FALSE(hosttest::ModuleFolder().empty());
    CUIManager* ui = CUIManager::GetInstance();
    ui->PlugIns().SetFolder(hosttest::ModuleFolder());
    FakeBusiness business;
    business.SkinPath = "/skin/Cyano";
    business.AutoLogin.IsAutoLogin = true;
    business.PlatformId = "34020000002000000001";
    apptest::FakeLife life(business);
    std::string notesAtUnInit;
    life.onUnInit = [&] { notesAtUnInit = hosttest::Calls(*ui->FindPlugIn(1001)); };
    kvui::test::SetModalHandler([](CDialog& dialog) -> INT_PTR {
        if (auto* progress = dynamic_cast<CDlgLoginning*>(&dialog))
            uitest::WaitFor([progress] { return !progress->IsInModalLoop(); });
        return IDCANCEL;
    });

    const std::string folder = apptest::TempFolder();
    CTavrinApp::Options options;
    options.programFolder = folder;
    options.skinFolder = kittest::SkinFolder();
    options.instanceSocket = folder + "run/instance";
    options.updateIniPath = folder + "ClientUpdate.ini";
    CTavrinApp app(life, options);
    ASSERT_TRUE(app.InitInstance());
    std::vector<int> ids;
    ui->GetIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1009, 1011}));
    CPlugIn& live = *ui->FindPlugIn(1001);
    EXPECT_EQ(hosttest::Calls(live).rfind("InitPlugIn:host;CreateWnd:7;", 0), 0u)
        << hosttest::Calls(live);
    EXPECT_EQ(ui->CurrentId(), 1201);
    EXPECT_FALSE(live.IsVisible());

    // Escape goes to every plug-in first.
    hosttest::ClearCalls(live);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(app.Frame()->Window()->GetQWidget(), &escape);
    EXPECT_EQ(hosttest::Calls(live), "Pre256:7;");
    hosttest::ClearCalls(live);
    // A termination request closes the client as the operator's close does.
    QTimer::singleShot(0, [] { kill(getpid(), SIGTERM); });
    QCoreApplication::exec();
    EXPECT_TRUE(static_cast<CMinimalFrame*>(app.Frame())->Closed());
    EXPECT_EQ(hosttest::Calls(live), "NotifyClose:7;DestroyWnd:7;");
    const auto calls = business.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Logout"), calls.end());
    {
        std::lock_guard<std::mutex> guard(business.Lock());
        ASSERT_FALSE(business.LocalLogs.empty());
        EXPECT_EQ(business.LocalLogs.back().szDesc, "客户端退出平台");
        EXPECT_EQ(business.LocalLogs.back().szNote, "成功");
    }
    app.ExitInstance();
    EXPECT_EQ(notesAtUnInit, "NotifyClose:7;DestroyWnd:7;UnInitPlugIn:7;")
        << "the modules are uninitialised before the business layer";
    for (int id : ids)
        hosttest::Reset(*ui->FindPlugIn(id));
    kvui::test::SetModalHandler(nullptr);
}

}  // namespace minimal_frame_test
