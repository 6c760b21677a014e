#pragma once
// What the start-up tests share: a business life that notes its calls and answers as
// scripted, a frame that notes what it is asked, and a private program folder and socket.
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/App/BusinessLife.h"
#include "Client/App/ShellFrame.h"
#include "Client/App/TavrinApp.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/TempFolder.h"

namespace apptest {

class FakeLife : public IBusinessLife {
public:
    explicit FakeLife(FakeBusiness& business) : business_(business) {}

    IBusiness* GetInstance() override {
        Note("GetInstance");
        return available ? &business_ : nullptr;
    }
    void InitDebugLog() override { Note("InitDebugLog"); }
    void UnInitDebugLog() override { Note("UnInitDebugLog"); }
    long OpenLocalDB(const char* path) override { return Open("OpenLocalDB", path); }
    long OpenLocalLogDB(const char* path) override { return Open("OpenLocalLogDB", path); }
    long OpenVideoComparerDB(const char* path) override {
        return Open("OpenVideoComparerDB", path);
    }
    long CloseLocalDB() override { return Note("CloseLocalDB"); }
    long CloseLocalLogDB() override { return Note("CloseLocalLogDB"); }
    long CloseVideoComparerDB() override { return Note("CloseVideoComparerDB"); }
    long Init() override { return Note("Init"); }
    long UnInit() override {
        if (onUnInit)
            onUnInit();
        return Note("UnInit");
    }
    void UnInstance() override { Note("UnInstance"); }
    long RequestChangePW(const char*, bool& changed) override {
        changed = false;
        return Note("RequestChangePW");
    }
    long QueryAssetDir() override { return Note("QueryAssetDir"); }

    // The frame calls from its resource thread too: what was called is read as a copy.
    std::vector<std::string> Calls() const {
        std::lock_guard<std::mutex> guard(lock_);
        return calls_;
    }
    std::vector<std::string> Paths() const {
        std::lock_guard<std::mutex> guard(lock_);
        return paths_;
    }
    void ClearCalls() {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.clear();
    }
    // What a call answers (0 when not set).
    void SetResults(std::map<std::string, long> results) {
        std::lock_guard<std::mutex> guard(lock_);
        results_ = std::move(results);
    }

    bool available = true;
    std::function<void()> onUnInit;

private:
    long Note(const std::string& name) {
        std::lock_guard<std::mutex> guard(lock_);
        calls_.push_back(name);
        const auto it = results_.find(name);
        return it == results_.end() ? 0 : it->second;
    }
    long Open(const std::string& name, const char* path) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            paths_.push_back(path);
        }
        return Note(name);
    }
    FakeBusiness& business_;
    mutable std::mutex lock_;
    std::vector<std::string> calls_;       // guarded by lock_
    std::vector<std::string> paths_;       // guarded by lock_
    std::map<std::string, long> results_;  // guarded by lock_
};

class FakeFrame : public IShellFrame {
public:
    bool Create(IBusiness* business) override {
        created = business != nullptr;
        return createResult && window.CreatePopup(RECT{0, 0, 400, 300});
    }
    CWnd* Window() override { return &window; }
    void SetResolution(int mode) override { resolution = mode; }
    void Close() override { ++closes; }
    bool RestartRequested() const override { return restart; }

    uitest::RecordingWnd window;
    bool created = false;
    bool createResult = true;
    int resolution = -1;
    int closes = 0;
    bool restart = false;
};

// The start-up's files and folders inside one private program folder (with its trailing '/'),
// with the skins of skinFolder.
inline CTavrinApp::Options FolderOptions(const std::string& folder, const std::string& skinFolder) {
    CTavrinApp::Options options;
    options.programFolder = folder;
    options.skinFolder = skinFolder;
    options.dumpFolder = folder + "Dump";
    options.instanceSocket = folder + "run/instance";
    options.updateIniPath = folder + "ClientUpdate.ini";
    return options;
}

// A fresh folder (with a trailing '/'), removed with everything in it when the test program
// ends (by quick_exit).
inline std::string TempFolder() {
    static auto* folders = new std::vector<std::unique_ptr<kvtest::TempFolder>>;
    static const bool removedAtExit = std::at_quick_exit([] { folders->clear(); }) == 0;
    (void)removedAtExit;
    folders->push_back(std::make_unique<kvtest::TempFolder>());
    return folders->back()->Path() + "/";
}

}  // namespace apptest
