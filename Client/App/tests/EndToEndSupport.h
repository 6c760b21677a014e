#pragma once
// What the end-to-end tests share: the client's program folder of its own, the auto-login
// record that logs it in to the test platform, and the answers to the dialogs of its start-up.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Client/App/CorvelLife.h"
#include "Client/App/TavrinApp.h"
#include "Platform/Ui/TreeCtrl.h"
#include "Platform/Ui/WinDef.h"

class CCustomTreeCtrl;
class CDialog;
class CWnd;

namespace testing {
class AssertionResult;
}
namespace kvtest {
class TestPlatform;
struct PlatformOptions;
}

namespace apptest {

// The test platform's fixture cameras: "东门入口" at the gate, and the dome.
constexpr const char* kGateCamera = "34020000001310000001";
constexpr const char* kDomeCamera = "34020000001320000001";

// The video-wall page, as CUIManager::Activate opens it.
constexpr int kVideoWallPage = 1007;

// The build's program folder in `folder` (with its trailing '/'): `program` copied in as
// `copyName` (a program finds its folder from its own file), the databases fresh, everything
// else linked to the build's folder; with `plugIns` named, the plug-in folder holds only those.
bool MakeProgramFolder(const std::string& folder, const std::string& program,
                       const std::string& copyName, const std::vector<std::string>& plugIns = {});

// The platform's user "admin" at 127.0.0.1:port, marked for auto-login in the client database.
bool StoreAutoLogin(const std::string& database, int port);

// Runs the tests of `filter` in a copy of this test program named `copyName` inside a program
// folder of its own, with the environment variable `inner` set; the client then finds its
// plug-ins and players beside its program, as it does beside build/bin/Tavrin.
int RunInProgramFolder(const std::string& copyName, const char* inner, const std::string& filter,
                       std::string* output, const std::vector<std::string>& plugIns = {});

// As RunInProgramFolder, in a folder the caller keeps: made by the first run and found by the
// next as the first left it (its databases and settings), as after a restart of the client.
int RunInKeptProgramFolder(const std::string& folder, const std::string& copyName,
                           const char* inner, const std::string& filter, std::string* output);

// The outer half of an end-to-end test: the inner run of `filter` (one test) passes in a program
// folder of its own, as RunInProgramFolder makes it.
void ExpectInnerRunPasses(const std::string& copyName, const char* inner, const std::string& filter,
                          const std::vector<std::string>& plugIns = {});

// This program's folder, with its trailing '/'.
std::string ProgramFolder();

// Options of a platform that knows the user the auto-login record names.
kvtest::PlatformOptions AutoLoginPlatformOptions();

// Options of a platform whose decode service runs, as the video-wall page needs it, and that
// knows the auto-login user.
kvtest::PlatformOptions VideoWallPlatformOptions();

// A test pattern of `seconds`, made in a folder of its own, as the records `options` play.
testing::AssertionResult MakeRecords(int seconds, kvtest::PlatformOptions* options);

// Starts the platform and marks its "admin" for auto-login in the program folder's database.
testing::AssertionResult StartForAutoLogin(kvtest::TestPlatform& platform);

// Waits until the business manager grants each of `rights` on the camera: they come from the
// start-up's last answers, merged on its own thread.
bool WaitForRights(const char* camera, std::initializer_list<int> rights);

// The shown window of a class whose parent is of `parentClass`; null while there is none.
CWnd* ShownChild(const char* className, const char* parentClass);

// The kit's shown tree whose parent is of `parentClass`; null while there is none.
CCustomTreeCtrl* ShownTreeIn(const char* parentClass);
// The child of `parent` (TVI_ROOT: the first level) with that text; 0 if none.
HTREEITEM TreeChild(const CTreeCtrl& tree, HTREEITEM parent, const std::string& text);
// The items with that text at any depth, in tree order.
std::vector<HTREEITEM> ItemsNamed(const CTreeCtrl& tree, const std::string& text);
// The first item with that text at any depth; 0 if none.
HTREEITEM FindItem(const CTreeCtrl& tree, const std::string& text);
// The item's image index.
int ItemImage(const CTreeCtrl& tree, HTREEITEM item);

// Waits until the kit's shown tree in a window of `parentClass` passes `ready`, which may note
// the items it looks for; the tree in *tree (null while none was shown).
testing::AssertionResult WaitForTree(const char* parentClass,
                                     const std::function<bool(CCustomTreeCtrl&)>& ready,
                                     CCustomTreeCtrl** tree, int deadlineMs = 30000);

// Opens the video-wall page and waits for its strategy tree to list the platform's wall with
// its running "白班策略"; the tree and that strategy's item.
testing::AssertionResult OpenVideoWallPage(CCustomTreeCtrl** strategies, HTREEITEM* dayShift);

// The shown windows of a class, by the name the window layer gives it.
std::vector<CWnd*> ShownWindows(const char* className);

// The newest picture of a window's video surface (32-bit pixels); empty while it has none.
std::vector<uint32_t> Picture(HWND hwnd, int* width, int* height);
// How many colours a sample of the picture holds: more than a few for the platform's pattern.
size_t DistinctColours(const std::vector<uint32_t>& pixels);

// The operator log's rows as (description, note), GBK as stored.
std::vector<std::pair<std::string, std::string>> LogRows(const std::string& database);

// The client ends as on an interrupt: its own loop takes the signal, then the exit runs.
void ExitClient(CTavrinApp& app);

// Answers the client's dialogs while it lives: the login progress, the start-up loading and the
// exit window end by themselves and are waited for; the other dialogs take the scripted answers
// in turn (a message box's text is noted first); with none left, a message box is noted and
// confirmed, any other dialog noted as unexpected and cancelled.
class ClientDialogAnswers {
public:
    ClientDialogAnswers();
    ~ClientDialogAnswers();
    ClientDialogAnswers(const ClientDialogAnswers&) = delete;
    ClientDialogAnswers& operator=(const ClientDialogAnswers&) = delete;

    std::vector<std::function<INT_PTR(CDialog&)>> scripted;
    std::vector<std::string> boxes;         // texts of the message boxes and unexpected dialogs
    std::vector<std::string> startUpLines;  // the start-up window's progress lines
    bool startUpAborted = false;
};

// The client of the program folder with its dialogs answered; app.InitInstance() logs it in.
struct FolderClient {
    FolderClient();
    CorvelLife life;
    ClientDialogAnswers answers;
    CTavrinApp app;
};

}  // namespace apptest
