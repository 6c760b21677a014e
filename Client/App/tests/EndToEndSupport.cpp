/*
 * Lets a test run itself again as a copied program inside a private program folder, and gives that
 * inner run what it needs to drive the client. The outer half builds the folder, starts the copy
 * with an environment variable set, and judges its exit code and output. Inside, StartForAutoLogin
 * must come before the client's InitInstance, because it writes the login record into the database
 * beside the running program. ClientDialogAnswers then answers the dialogs through process-wide
 * handlers, so it has to outlive the client's exit. The remaining helpers poll or read windows,
 * trees, video surfaces and the log database to check what the client did.
 */
#include "Client/App/tests/EndToEndSupport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <filesystem>

#include "Business/BusinessManager.h"
#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/Frame/DlgFini.h"
#include "Client/Frame/DlgInit.h"
#include "Client/Host/UIManager.h"
#include "Client/Login/DlgLoginning.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Platform/Win/Paths.h"
#include "Testing/Platform/TestPattern.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/Program.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

namespace apptest {

// The databases are copied rather than linked because a run writes to them; through a link,
// StoreAutoLogin would change the file that other runs start from.
bool MakeProgramFolder(const std::string& folder, const std::string& program,
                       const std::string& copyName, const std::vector<std::string>& plugIns) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(KV_BIN_DIR, error)) {
        const std::string name = entry.path().filename().string();
        // An entry with the copy's name must not be linked: copy_file below refuses an existing
        // target, so the whole call would fail.
        if (name == copyName) continue;
        if (name == "cms_client.db" || name == "log.db" || name == "videocomparer.db") {
            fs::copy_file(std::string(KV_TEST_DB_DIR) + "/" + name, folder + name, error);
        } else if (name == "plugins" && !plugIns.empty()) {
            // A real directory, not a link, so that it can hold a subset of the build's plug-ins.
            fs::create_directory(folder + name, error);
            // The names are file names, extension included. Once one link fails the rest are
            // skipped, since a later success would clear the error that is checked after the
            // branch.
            for (const std::string& plugIn : plugIns)
                if (!error)
                    fs::create_symlink(entry.path() / plugIn, folder + "plugins/" + plugIn, error);
        } else {
            fs::create_symlink(entry.path(), folder + name, error);
        }
        if (error) return false;
    }
    // Copied last, so the program's presence marks a finished folder; RunInKeptProgramFolder
    // relies on that.
    fs::copy_file(program, folder + copyName, error);
    return !error;
}

bool StoreAutoLogin(const std::string& database, int port) {
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    // A plain password is sealed on the client's next save.
    const std::string sql =
        "delete from AutoLogin; insert into AutoLogin(ServerIp, PortNum, UserName, Password, "
        "LocalIp, AVPort, Protocol, IsAutoLogin) values('127.0.0.1', " +
        std::to_string(port) + ", 'admin', 'admin', '127.0.0.1', 0, 3, 1);";
    // Both statements run in order, so success leaves exactly one record, however many there were
    // before.
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Returns the program's exit code, or -1 when the folder could not be prepared; in that case
// nothing was run and *output is untouched.
int RunInProgramFolder(const std::string& copyName, const char* inner, const std::string& filter,
                       std::string* output, const std::vector<std::string>& plugIns) {
    const std::string folder = TempFolder();
    char self[4096] = {};
    // readlink writes no terminating zero. The zeroed buffer and the size less one keep the last
    // byte as terminator, so a path may have up to 4095 bytes.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
    if (!MakeProgramFolder(folder, self, copyName, plugIns)) return -1;
    kvtest::ScopedEnv innerRun(inner, "1");
    // The copy's run path names the build's folder beside the tests; its libraries are here.
    kvtest::ScopedEnv libraries("LD_LIBRARY_PATH", folder);
    return kvtest::RunProgram({folder + copyName, "--gtest_filter=" + filter}, output);
}

int RunInKeptProgramFolder(const std::string& folder, const std::string& copyName,
                           const char* inner, const std::string& filter, std::string* output) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
    // The folder is made only when the program is missing, which keeps the databases of the run
    // before. A folder left half made is not completed: the entries already there make
    // MakeProgramFolder fail, and the result is -1.
    if (!std::filesystem::exists(folder + copyName) &&
        !MakeProgramFolder(folder, self, copyName, {})) {
        return -1;
    }
    kvtest::ScopedEnv innerRun(inner, "1");
    kvtest::ScopedEnv libraries("LD_LIBRARY_PATH", folder);
    return kvtest::RunProgram({folder + copyName, "--gtest_filter=" + filter}, output);
}

void ExpectInnerRunPasses(const std::string& copyName, const char* inner, const std::string& filter,
                          const std::vector<std::string>& plugIns) {
    std::string output;
    const int code = RunInProgramFolder(copyName, inner, filter, &output, plugIns);
    EXPECT_EQ(code, 0) << output;
    // The exit code alone is not enough: GoogleTest also ends with 0 when the filter matches
    // nothing or the test is skipped, but then reports 0 tests passed.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

std::string ProgramFolder() { return kvwin::GetProgramFolder() + "/"; }

kvtest::PlatformOptions AutoLoginPlatformOptions() {
    kvtest::PlatformOptions options;
    options.users["admin"] = "admin";
    return options;
}

kvtest::PlatformOptions VideoWallPlatformOptions() {
    kvtest::PlatformOptions options = AutoLoginPlatformOptions();
    options.decodeServiceStatus = 1;
    return options;
}

testing::AssertionResult MakeRecords(int seconds, kvtest::PlatformOptions* options) {
    kvtest::TestPatternSpec pattern;
    pattern.seconds = seconds;
    const std::string file = TempFolder() + "recording.ps";
    std::string error;
    if (!kvtest::TestPattern::Make(pattern, file, &error))
        return testing::AssertionFailure() << error;
    // Set only on success, so a failure leaves the options as they were.
    options->mediaFile = file;
    return testing::AssertionSuccess();
}

testing::AssertionResult StartForAutoLogin(kvtest::TestPlatform& platform) {
    std::string error;
    if (!platform.Start(&error)) return testing::AssertionFailure() << error;
    // The port is read after Start and goes into the record, so the two steps cannot be swapped.
    if (!StoreAutoLogin(ProgramFolder() + "cms_client.db", platform.SipPort()))
        return testing::AssertionFailure() << "no auto-login record stored";
    return testing::AssertionSuccess();
}

bool WaitForRights(const char* camera, std::initializer_list<int> rights) {
    IBusiness* business = BusinessManager::GetInstance();
    if (business == nullptr) return false;
    const auto granted = [&] {
        // A result of 0 counts as granted. All rights must hold in the same poll, and an empty
        // list passes at once.
        for (int right : rights)
            if (business->JudgePrivilege(camera, right) != 0) return false;
        return true;
    };
    return uitest::WaitFor(granted, 30000);
}

CWnd* ShownChild(const char* className, const char* parentClass) {
    // Only the direct parent is compared. With several matches the first in ShownWindows' order
    // wins, so the parent class should be one that is shown once.
    for (CWnd* wnd : ShownWindows(className)) {
        CWnd* parent = wnd->GetParent();
        if (parent != nullptr && GetRuntimeClassName(parent) == parentClass) return wnd;
    }
    return nullptr;
}

CCustomTreeCtrl* ShownTreeIn(const char* parentClass) {
    return dynamic_cast<CCustomTreeCtrl*>(ShownChild("CCustomTreeCtrl", parentClass));
}

HTREEITEM TreeChild(const CTreeCtrl& tree, HTREEITEM parent, const std::string& text) {
    for (HTREEITEM item = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
         item != 0; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == text) return item;
    return 0;
}

std::vector<HTREEITEM> ItemsNamed(const CTreeCtrl& tree, const std::string& text) {
    std::vector<HTREEITEM> named;
    // Depth first, in tree order: the next item is the child, else the next sibling of the
    // nearest item up that has one.
    for (HTREEITEM item = tree.GetRootItem(); item != 0;) {
        if (tree.GetItemText(item) == text) named.push_back(item);
        HTREEITEM next = tree.GetChildItem(item);
        // Climbs until an ancestor has a next sibling. With A holding B and C, C holding D, and E
        // after A: D has no sibling, C has none, A gives E. From E the climb reaches 0 and the
        // walk ends.
        for (HTREEITEM up = item; next == 0 && up != 0; up = tree.GetParentItem(up))
            next = tree.GetNextSiblingItem(up);
        item = next;
    }
    return named;
}

HTREEITEM FindItem(const CTreeCtrl& tree, const std::string& text) {
    // Depth first means a deep match under an earlier branch comes before a shallower one further
    // down.
    const std::vector<HTREEITEM> named = ItemsNamed(tree, text);
    return named.empty() ? 0 : named.front();
}

testing::AssertionResult WaitForTree(const char* parentClass,
                                     const std::function<bool(CCustomTreeCtrl&)>& ready,
                                     CCustomTreeCtrl** tree, int deadlineMs) {
    const bool done = uitest::WaitFor(
        [&] {
            *tree = ShownTreeIn(parentClass);
            // The tree is looked up afresh in every poll, as the page may show it late. Whatever
            // `ready` notes therefore belongs to the tree seen last.
            return *tree != nullptr && ready(**tree);
        },
        deadlineMs);
    if (done) return testing::AssertionSuccess();
    if (*tree == nullptr) return testing::AssertionFailure() << "no tree shown in " << parentClass;
    return testing::AssertionFailure()
           << "the tree in " << parentClass << " of " << (*tree)->GetCount() << " items, first "
           << (*tree)->GetItemText((*tree)->GetRootItem());
}

testing::AssertionResult OpenVideoWallPage(CCustomTreeCtrl** strategies, HTREEITEM* dayShift) {
    if (!CUIManager::GetInstance()->Activate(kVideoWallPage, -1))
        return testing::AssertionFailure() << "the video-wall page did not open";
    return WaitForTree(
        "CDlgStrategyGroup",
        [dayShift](CCustomTreeCtrl& tree) {
            // Written on each poll, and back to 0 while the wall or its strategy is missing, so no
            // item from an earlier poll is left behind.
            const HTREEITEM wall = TreeChild(tree, TVI_ROOT, "指挥中心大屏");
            *dayShift = wall != 0 ? TreeChild(tree, wall, "白班策略") : 0;
            return *dayShift != 0;
        },
        strategies);
}

int ItemImage(const CTreeCtrl& tree, HTREEITEM item) {
    // Stays -1 if GetItemImage sets nothing.
    int image = -1, selected = -1;
    tree.GetItemImage(item, image, selected);
    return image;
}

std::vector<CWnd*> ShownWindows(const char* className) {
    std::vector<CWnd*> found;
    for (QWidget* widget : QApplication::allWidgets()) {
        CWnd* wnd = CWnd::FromWidget(widget);
        // Qt's isVisible also holds for a window covered by others, but not for one whose parent
        // is hidden.
        if (wnd != nullptr && GetRuntimeClassName(wnd) == className && widget->isVisible())
            found.push_back(wnd);
    }
    return found;
}

std::vector<uint32_t> Picture(HWND hwnd, int* width, int* height) {
    std::vector<uint32_t> pixels;
    auto surface = WindowRegistry::Instance().Surface(hwnd, false);
    if (!surface) return pixels;
    // Without a frame the callback's writes do not happen, so *width and *height keep the caller's
    // values; check the pixels for empty first.
    surface->ReadFrame([&](const uint8_t* data, int w, int h, int stride, const RECT*) {
        for (int y = 0; y < h; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
            // Rows are copied one by one because stride counts bytes and may include padding. With
            // w = 100 and stride = 416, each row gives 400 bytes and the last 16 are skipped.
            pixels.insert(pixels.end(), row, row + w);
        }
        *width = w;
        *height = h;
    });
    return pixels;
}

size_t DistinctColours(const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> sample;
    // Every 97th pixel, without its top byte: a 352x288 picture of 101376 pixels gives 1046
    // samples.
    for (size_t i = 0; i < pixels.size(); i += 97) sample.push_back(pixels[i] & 0xFFFFFF);
    // std::unique drops only adjacent duplicates, hence the sort. An empty picture gives 0.
    std::sort(sample.begin(), sample.end());
    return static_cast<size_t>(std::unique(sample.begin(), sample.end()) - sample.begin());
}

// A database that cannot be opened or queried gives no rows, the same as an empty log.
std::vector<std::pair<std::string, std::string>> LogRows(const std::string& database) {
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select szDesc, szNote from log_info order by nId", -1, &statement,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* desc = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* note = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            // The texts are copied here because SQLite's pointers last only until the next step; a
            // NULL column becomes an empty string.
            rows.emplace_back(desc ? desc : "", note ? note : "");
        }
    }
    // Finalized before the close, which would otherwise refuse with the statement still open. A
    // failed prepare leaves null, which is harmless here.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

void ExitClient(CTavrinApp& app) {
    // The zero timer fires only once exec() is running, so the signal reaches a live event loop.
    QTimer::singleShot(0, [] { kill(getpid(), SIGINT); });
    QCoreApplication::exec();
    app.ExitInstance();
}

ClientDialogAnswers::ClientDialogAnswers() {
    // Both handlers capture `this`, so the object must stay at its address while they are
    // installed.
    kvui::test::SetMessageBoxHandler([this](const MessageBoxRequest& r) {
        boxes.push_back(r.text);
        return IDOK;
    });
    kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
        if (dynamic_cast<CDlgLoginning*>(&dialog) || dynamic_cast<CDlgFini*>(&dialog)) {
            uitest::WaitFor([&dialog] { return !dialog.IsInModalLoop(); }, 30000);
            return IDCANCEL;
        }
        if (auto* init = dynamic_cast<CDlgInit*>(&dialog)) {
            EXPECT_TRUE(uitest::WaitFor([init] { return !init->IsInModalLoop(); }, 60000));
            // Copied while the dialog still exists, so tests can read them after the start-up.
            startUpAborted = init->Aborted();
            startUpLines = init->ProgressHistory();
            return IDCANCEL;
        }
        auto* box = dynamic_cast<CDlgMessage*>(&dialog);
        if (box != nullptr) boxes.push_back(box->GetMessageText());
        if (!scripted.empty()) {
            const auto answer = scripted.front();
            // Taken off the list before it is called, so a dialog opened from within the answer
            // gets the next one instead of the same again.
            scripted.erase(scripted.begin());
            return answer(dialog);
        }
        if (box != nullptr) return IDOK;
        // Noted among the boxes, so a test that checks them sees the stray dialog too.
        boxes.push_back(std::string("a dialog that should not come up: ") +
                        GetRuntimeClassName(&dialog));
        return IDCANCEL;
    });
}

ClientDialogAnswers::~ClientDialogAnswers() {
    kvui::test::SetMessageBoxHandler(nullptr);
    kvui::test::SetModalHandler(nullptr);
}

// The members' order matters: the answers are in place before the app is built and are removed
// only after it is destroyed, while `life`, which the app takes, outlasts both.
FolderClient::FolderClient()
    : app(life, FolderOptions(ProgramFolder(), ProgramFolder() + "skin")) {}

}  // namespace apptest
