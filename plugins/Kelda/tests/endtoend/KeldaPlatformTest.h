#pragma once
// What the record manager's end-to-end tests share: the test platform on loopback with its
// fixtures, the real business manager logged in to it with its departments, cameras and
// rights cached, a copy of the client database, and a window to hang the views on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Business/BusinessManager.h"
#include "Business/tests/BusinessManagerTestAccess.h"
#include "Signalling/Session/SokelTime.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace kelda_test {

class KeldaPlatformTest : public ::testing::Test {
protected:
    static constexpr const char* kUser = "34020000002220000001";
    static constexpr const char* kPassword = "secret";
    static constexpr int kDeadlineMs = 30000;
    static constexpr int kUserNo = 7;

    void SetUp() override {
        StartPlatform();
        if (HasFatalFailure()) return;
        database_ = kvtest::CopyTemplateDatabase(folder_, "cms_client.db");
        LogIn(platform_->SipPort());
    }
    void StartPlatform() {
        skin_ = UseSkin("Nocta", 0);
        kvtest::PlatformOptions options;
        options.users[kUser] = kPassword;
        options.pace = 1;  // real time: a download runs while the operator acts on it
        platform_ = std::make_unique<kvtest::TestPlatform>(options);
        std::string error;
        ASSERT_TRUE(platform_->Start(&error)) << error;
        platform_->SetFileEndNotifyType(0);  // the end notice of a recording sent whole
    }
    // The business manager logged in to the platform at the port, over database_, with its
    // departments, cameras and rights cached.
    void LogIn(int sipPort) {
        if (skin_ == 0) skin_ = UseSkin("Nocta", 0);
        business_ = BusinessManager::GetInstance();
        ASSERT_EQ(0, business_->Init());
        initialised_ = true;
        ASSERT_EQ(0, business_->OpenLocalDB(database_.data()));
        ASSERT_EQ(0, business_->LoadAllCavel(kUserNo));
        ASSERT_EQ(0, business_->CreateServer(2, 0, "127.0.0.1", 0));
        ASSERT_GE(business_->Login("127.0.0.1", sipPort, kUser, kPassword), 0);
        ASSERT_GE(business_->QueryDepartment(), 0);
        ASSERT_GE(business_->QueryCamera(), 0);
        // The user's rights, the cameras' search and download rights among them.
        ASSERT_GE(business_->QueryPrivilege(3), 0);
        ASSERT_GE(business_->QueryPrivilege(5), 0);
        KvDOMAIN::Camera camera;
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                BusinessManagerTestAccess::WaitForCaches(*business_);
                return business_->GetCamera(kCamera, camera) &&
                       business_->JudgePrivilege(kCamera, 4) != -1200;
            },
            kDeadlineMs));
        ASSERT_EQ(0, business_->JudgePrivilege(kCamera, 4)) << "the test user may download";
    }
    void TearDown() override {
        TearDownViews();
        if (host_.GetSafeHwnd() != 0) host_.DestroyWindow();
        if (business_ != nullptr) {
            business_->DestroyServer();
            business_->CloseLocalDB();
            if (initialised_) business_->UnInit();
            BusinessManager::UnInstance();
        }
        platform_.reset();
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    // The views go before the business manager does.
    virtual void TearDownViews() {}

    kvtest::ScopedEnv timers_{"KV_SIP_TIMER_PERCENT", "100"};
    SokelTime::ScopedScale scale_{0.02};
    HMODULE skin_ = 0;
    kvtest::TempFolder folder_;
    std::string database_;
    std::unique_ptr<kvtest::TestPlatform> platform_;
    BusinessManager* business_ = nullptr;
    bool initialised_ = false;
    uitest::RecordingWnd host_;
};

}  // namespace kelda_test
