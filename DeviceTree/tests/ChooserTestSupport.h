#pragma once
// What the chooser tests share: the kit's skin and desktop, a business double with a small
// department tree, and waiting for the chooser's loader and the GUI work it posted.
#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Search/LettersManager.h"
#include "DeviceTree/tests/LoaderTestSupport.h"
#include "UiKit/tests/KitTestSupport.h"

namespace choosertest {

class ChooserTest : public kittest::KitTest {
protected:
    void SetUp() override {
        kittest::KitTest::SetUp();
        // The module's letters table, from the program folder the build made.
        CLettersManager::GetInstance()->LoadFile(std::string(KV_BIN_DIR) + "/" +
                                                 CLettersManager::kFileName);
    }
    void AddDepartment(const char* id, const char* parent, const char* name) {
        const auto d = loadertest::Department(id, parent, name);
        business_.Departments[d.DeviceID] = d;
    }
    void AddCamera(const char* id, const char* department, const char* name, int status = 1,
                   bool hideOffline = false) {
        const auto c = loadertest::Camera(id, department, status, hideOffline, name);
        business_.Cameras[c.DeviceID] = c;
    }
    // Runs the GUI thread until the loader is idle and what it posted has been done.
    template <typename Chooser>
    static bool Settle(Chooser& chooser) {
        if (!uitest::WaitFor([&] { return !chooser.Loader().IsBusy(); })) return false;
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        return true;
    }

    FakeBusiness business_;
};

}  // namespace choosertest
