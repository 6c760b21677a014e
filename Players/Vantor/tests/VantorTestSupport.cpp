#include "Players/Vantor/tests/VantorTestSupport.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>

#include "Players/Vantor/Vantor.h"
#include "Testing/Support/TempFolder.h"

namespace vantortest {
namespace {

namespace fs = std::filesystem;

// Set by Init and never taken back. A test that called Player_Init directly would go unnoticed by
// BoundBefore.
bool g_bound = false;

// These folder names must agree with the relative paths in the log functions below.
const char* const kVendors[] = {"HIK", "DH", "Kv3", "Kv2", "NetView"};

// The folder of the test's own executable, where its modules lie beside it.
fs::path TestFolder() { return fs::canonical("/proc/self/exe").parent_path(); }

// The program folder's vendor folders, linked; the common player of choice.
std::string MakeRoot(const std::string& vidra) {
    // Static, because the root is used by every later Init and must last as long as the program.
    static kvtest::TempFolder folder;
    const fs::path root = folder.Path();
    const fs::path bin = RootFolder();
    fs::create_directories(root / "player" / "Vidra");
    // Links, not copies: dlopen recognizes the same file behind both paths and returns the same
    // module, so the adaptor's calls land in the record the tests read.
    for (const char* vendor : kVendors)
        fs::create_directory_symlink(bin / "player" / vendor, root / "player" / vendor);
    fs::create_symlink(vidra, root / "player" / "Vidra" / "Vidra.so");
    // Player_Init joins its paths without adding a separator, so the root must end in one.
    return folder.Path() + "/";
}

}  // namespace

int InitPlayers(const std::string& vidra) {
    // Only the path of the first call counts. A later call with another common player still gets
    // the first root.
    static const std::string root = MakeRoot(vidra);
    return Init(root.c_str());
}

int Init(const char* root) {
    const int code = Player_Init(root);
    if (code == 0) g_bound = true;
    return code;
}

std::string FakeVidraPath() { return (TestFolder() / "vantor-modules" / "Vidra.so").string(); }
std::string EmptyLibraryPath() { return (TestFolder() / "vantor-modules" / "Empty.so").string(); }
std::string RootFolder() { return (TestFolder().parent_path() / "bin").string() + "/"; }
bool BoundBefore() { return g_bound; }

StandInLog::StandInLog(const std::string& path) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) throw std::runtime_error(dlerror());
    module_ = module;
    // The three functions are looked up by name, and a library without them is refused below,
    // before a null pointer could be called.
    getLog_ = reinterpret_cast<int (*)(char*, int)>(dlsym(module, "StandIn_GetCallLog"));
    clear_ = reinterpret_cast<void (*)()>(dlsym(module, "StandIn_ClearCallLog"));
    force_ = reinterpret_cast<void (*)(const char*, long, int, int)>(
        dlsym(module, "StandIn_ForceAnswer"));
    if (!getLog_ || !clear_ || !force_) throw std::runtime_error("no call log in " + path);
}

std::vector<std::string> StandInLog::Calls() const {
    // The first call asks for the length, the second fills the buffer and gives the final size. A
    // record of "PLAY_Fast(1)" and its newline is 13 characters, read into a buffer of 14 and cut
    // back to 13.
    std::string text(static_cast<size_t>(getLog_(nullptr, 0)) + 1, '\0');
    text.resize(static_cast<size_t>(getLog_(text.data(), static_cast<int>(text.size()))));
    std::vector<std::string> calls;
    size_t at = 0;
    // A newline ends each call, so an empty record gives an empty list.
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        calls.push_back(text.substr(at, end - at));
    return calls;
}

void StandInLog::Clear() const { clear_(); }

void* StandInLog::Symbol(const char* name) const { return dlsym(module_, name); }

void StandInLog::Force(const std::string& function, long answer, int times, int lastError) const {
    force_(function.c_str(), answer, times, lastError);
}

namespace {
const StandInLog& Log(const std::string& relative) {
    // One per library for the program's life; the libraries are never unloaded.
    static std::map<std::string, std::unique_ptr<StandInLog>> logs;
    // If opening throws, the slot stays empty and the next request tries again.
    auto& log = logs[relative];
    if (!log) log = std::make_unique<StandInLog>(RootFolder() + relative);
    return *log;
}
}  // namespace

const StandInLog& PlayCtrlLog() { return Log("player/HIK/PlayCtrl.so"); }
const StandInLog& DhplayLog() { return Log("player/DH/dhplay.so"); }
const StandInLog& NetPlayLog() { return Log("player/Kv3/NetPlaySDK.so"); }
const StandInLog& StreamPlayerLog() { return Log("player/Kv2/StreamPlayerWrapper.so"); }
const StandInLog& HH5PlayerLog() { return Log("player/NetView/HH5PlayerSDK.so"); }
// Kept apart from Log because this library lies beside the test modules, not under the program
// folder.
const StandInLog& VidraLog() {
    static const StandInLog log(FakeVidraPath());
    return log;
}

void PictureCollector::Callback(int port, unsigned char* data, int length, int width, int height,
                                void* user) {
    // The user pointer given at registration must be the collector itself.
    auto* self = static_cast<PictureCollector*>(user);
    {
        // The bytes are copied, and the port and size are overwritten, so these describe the
        // latest picture while the list keeps them all.
        std::lock_guard<std::mutex> guard(self->lock);
        self->pictures.emplace_back(data, data + length);
        self->port = port;
        self->width = width;
        self->height = height;
    }
    self->changed.notify_all();
}

bool PictureCollector::WaitForCount(size_t count) {
    std::unique_lock<std::mutex> guard(lock);
    // The condition is checked before waiting, so pictures that came earlier count too. After 20
    // seconds without enough of them the answer is false.
    return changed.wait_for(guard, std::chrono::seconds(20),
                            [&] { return pictures.size() >= count; });
}

bool PollUntil(const std::function<bool()>& ready, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The condition is asked at least once, even with a deadline of zero.
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace vantortest
