#pragma once
// A device panel's tree and workers over a real tree control and the business double, loaded
// from what the double holds when Load is called.
#include <functional>
#include <memory>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Panel/DevicePanelTree.h"
#include "DeviceTree/Panel/DevicePanelWorkers.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "UiKit/tests/KitTestSupport.h"

namespace devicepaneltest {

template <class Contents>
class DevicePanelFixture : public kittest::KitTest {
protected:
    using ShowRows = std::function<void(const CDevicePanelWorkers::Rows&)>;

    // Until the first build ends.
    void Load(ShowRows showRows = [](const CDevicePanelWorkers::Rows&) {}) {
        parent_.CreatePopup(CRect(0, 0, 300, 400));
        tree_.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 400), &parent_, 1);
        contents_ = std::make_unique<Contents>(tree_, &business_);
        workers_ =
            std::make_unique<CDevicePanelWorkers>(*contents_, &business_, std::move(showRows));
        bool built = false;
        contents_->onBuilt = [&built] { built = true; };
        workers_->StartLoad();
        ASSERT_TRUE(uitest::WaitFor([&] { return built; }));
        contents_->onBuilt = nullptr;
    }
    void TearDown() override {
        workers_.reset();
        contents_.reset();
        tree_.DestroyWindow();
        parent_.DestroyWindow();
        kittest::KitTest::TearDown();
    }
    std::string Label(const char* id) { return tree_.GetItemText(contents_->ItemOf(id)); }

    uitest::RecordingWnd parent_;
    CCustomTreeCtrl tree_;
    FakeBusiness business_;
    std::unique_ptr<Contents> contents_;
    std::unique_ptr<CDevicePanelWorkers> workers_;
};

}  // namespace devicepaneltest
