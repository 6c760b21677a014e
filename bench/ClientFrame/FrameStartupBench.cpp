// The client's start-up loading against the test platform with 10,000 generated cameras:
// from the start of this process to the end of the start-up window (all five answers in),
// next to the bare catalogue load (login and the camera query alone) of the same cameras in
// the same run. Target: within 2 times the bare load.
#include <QApplication>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "Business/tests/support/PlatformSession.h"
#include "Client/Frame/DlgInit.h"
#include "Client/Frame/MainFrame.h"
#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/SkinXml.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kUser = "34020000002220000003";
constexpr const char* kPassword = "secret";
constexpr int kCameras = 10000;

struct CameraAnswer {
    std::mutex lock;
    std::condition_variable done;
    bool in = false;
};

long OnResource(int kind, int, void* user) {
    auto* answer = static_cast<CameraAnswer*>(user);
    if (kind != 2) return 0;
    std::lock_guard<std::mutex> hold(answer->lock);
    answer->in = true;
    answer->done.notify_all();
    return 0;
}

// Login and the camera catalogue, nothing else.
double BareLoadSeconds(const kvtest::TestPlatform& platform) {
    const Clock::time_point start = Clock::now();
    BusinessManager* business = kvplatformsession::LogIn(platform.SipPort(), kUser, kPassword);
    if (!business) return -1;
    CameraAnswer answer;
    business->SetProcSrcReceiveResCallbackCallback(&OnResource, &answer);
    business->QueryCamera();
    {
        std::unique_lock<std::mutex> hold(answer.lock);
        answer.done.wait_for(hold, std::chrono::seconds(120), [&] { return answer.in; });
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    business->SetProcSrcReceiveResCallbackCallback(nullptr, nullptr);
    kvplatformsession::LogOut(business);
    return answer.in ? seconds : -1;
}

}  // namespace

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int main(int argc, char** argv) {
    const Clock::time_point processStart = Clock::now();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kvplatformsession::ProgramFolderFactory factory(KV_BIN_DIR);
    SetNetInterfaceFactory(&factory);
    kvtest::PlatformOptions options;
    options.users[kUser] = kPassword;
    options.generatedCameras = kCameras;
    kvtest::TestPlatform platform(options);
    std::string error;
    if (!platform.Start(&error)) {
        std::fprintf(stderr, "test platform: %s\n", error.c_str());
        return 1;
    }
    // One catalogue load first, not counted: the test platform builds its first answer of
    // 10,000 cameras into a heap it still has to grow, a cost of the peer that would otherwise
    // fall on whichever load came first.
    if (BareLoadSeconds(platform) < 0) {
        std::fprintf(stderr, "the warm-up catalogue load failed\n");
        return 1;
    }
    const double platformSeconds = std::chrono::duration<double>(Clock::now() - processStart).count();

    // The client's start-up: the skin, the login, the frame with its start-up window.
    const HMODULE skin = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
    SkinXml::GetInstance()->SetSkinModule(skin);
    SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId);
    SetShellSkinModule(skin);
    const double skinAt = Since(processStart);
    BusinessManager* business = kvplatformsession::LogIn(platform.SipPort(), kUser, kPassword);
    const double loginAt = Since(processStart);
    if (!business) {
        std::fprintf(stderr, "login to the test platform failed\n");
        return 1;
    }
    // The start-up writes the operator log and settings as the client does: into copies of
    // the databases, as the client's are open by then.
    kvtest::TempFolder databases;
    for (const char* name : {"cms_client.db", "log.db"}) {
        std::filesystem::copy_file(std::string(KV_TEST_DB_DIR) + "/" + name, databases.File(name));
    }
    std::string localDb = databases.File("cms_client.db");
    std::string logDb = databases.File("log.db");
    if (business->OpenLocalDB(localDb.data()) != 0 || business->OpenLocalLogDB(logDb.data()) != 0) {
        std::fprintf(stderr, "the databases cannot be opened\n");
        return 1;
    }
    CUIManager ui;
    ui.SetBusiness(business);
    Clock::time_point loaded;
    double initOpenAt = 0;
    kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
        if (dynamic_cast<CDlgInit*>(&d)) initOpenAt = Since(processStart);
        QElapsedTimer clock;
        clock.start();
        // As the dialog's own loop does: asleep until something comes (the window's dots
        // wake it ten times a second), never spinning against the threads being measured.
        while (d.IsInModalLoop() && clock.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        if (dynamic_cast<CDlgInit*>(&d)) loaded = Clock::now();
        return IDCANCEL;
    });
    MainFrameParts parts;
    parts.queryAssetDir = [business] { return business->QueryAssetDir(); };
    // The product's pictures are in the program folder, not beside this program.
    parts.imageFolder = std::string(KV_BIN_DIR) + "/image/";
    {
        CMainFrame frame(business, &ui, std::move(parts));
        frame.Create(1);
    }
    const double clientSeconds =
        std::chrono::duration<double>(loaded - processStart).count() - platformSeconds;
    kvui::test::SetModalHandler(nullptr);
    kvplatformsession::LogOut(business);

    const double bareSeconds = BareLoadSeconds(platform);
    const double target = 2 * bareSeconds;
    std::printf("client start-up loading with %d cameras: %.3f s (test platform start and warm-up "
                "%.3f s not counted)\n", kCameras, clientSeconds, platformSeconds);
    std::printf("  of which: Qt and skin %.3f s, login %.3f s, frame up to its start-up window "
                "%.3f s, start-up window %.3f s\n", skinAt - platformSeconds, loginAt - skinAt,
                initOpenAt - loginAt, clientSeconds + platformSeconds - initOpenAt);
    std::printf("bare catalogue load of the same cameras: %.3f s\n", bareSeconds);
    std::printf("ratio %.2f; target within %.3f s: %s\n", bareSeconds > 0 ? clientSeconds / bareSeconds : 0,
                target, clientSeconds <= target ? "met" : "missed");
    platform.Stop();
    SetNetInterfaceFactory(nullptr);
    FreeResourceModule(skin);
    return clientSeconds <= target ? 0 : 2;
}
