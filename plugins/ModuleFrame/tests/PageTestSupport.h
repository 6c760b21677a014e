#pragma once
// What the tests of the log, configuration and alarm pages share: a skin loaded as a module
// loads it, a host window as the shell's view bar, the answers given to the kit's message
// boxes, clicks on real controls, and the real business library over databases made by the
// schema scripts in a temporary program folder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <string>
#include <vector>

#include "Business/BusinessManager.h"
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "Testing/Support/Sqlite3.h"
#include "Testing/Support/TempFolder.h"
#include "Testing/Support/TestDatabases.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace pagetest {

class SkinUser {
public:
    ~SkinUser() { Release(); }
    HMODULE Use(const char* name) {
        Release();
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId);
        SetKitSkinModule(skin_);
        return skin_;
    }
    HMODULE Module() const { return skin_; }

private:
    void Release() {
        if (skin_ == 0) return;
        SetKitSkinModule(0);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
        skin_ = 0;
    }
    HMODULE skin_ = 0;
};

// Every message box the code shows, answered by the given choice (IDOK or IDCANCEL).
class MessageAnswers {
public:
    explicit MessageAnswers(INT_PTR answer = IDCANCEL) : answer_(answer) {
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) texts.push_back(box->GetMessageText());
            return answer_;
        });
    }
    ~MessageAnswers() { kvui::test::SetModalHandler(nullptr); }
    void Answer(INT_PTR answer) { answer_ = answer; }

    std::vector<std::string> texts;

private:
    INT_PTR answer_;
};

// A left click in the middle of the control, as the user makes it.
inline void Click(CWnd& control) {
    kvtest::ClickCentre(control);
    QCoreApplication::processEvents();
}

inline void Shoot(CWnd& wnd, const std::string& name) {
    QCoreApplication::processEvents();
    const QString file = QString("%1/%2.png").arg(kittest::ScreenshotDir(), QString::fromStdString(name));
    EXPECT_TRUE(kittest::Shot(wnd).save(file)) << name;
}

// The real business library with the client and log databases of a fresh program folder.
class RealDatabases {
public:
    static constexpr int kUser = 7;

    // prepare runs on the client database's file before the library opens it.
    explicit RealDatabases(const std::string& prepare = std::string())
        : business_(BusinessManager::GetInstance()) {
        client_ = kvtest::CopyTemplateDatabase(folder_, "cms_client.db");
        log_ = kvtest::CopyTemplateDatabase(folder_, "log.db");
        comparer_ = kvtest::CopyTemplateDatabase(folder_, "videocomparer.db");
        if (!prepare.empty()) {
            EXPECT_EQ(0, kvtest::RunSqlite3(client_, prepare).exitCode);
        }
        EXPECT_EQ(0, business_->OpenLocalDB(client_.data()));
        EXPECT_EQ(0, business_->OpenLocalLogDB(log_.data()));
        business_->OpenVideoComparerDB(comparer_.data());
        EXPECT_EQ(0, business_->LoadAllCavel(kUser));
    }
    ~RealDatabases() {
        business_->CloseLocalLogDB();
        business_->CloseLocalDB();
        BusinessManager::UnInstance();
    }
    BusinessManager* Business() const { return business_; }
    const std::string& ClientDb() const { return client_; }
    const std::string& LogDb() const { return log_; }
    const std::string& ComparerDb() const { return comparer_; }
    const std::string& Folder() const { return folder_.Path(); }
    std::string Client(const std::string& sql) const { return kvtest::Sqlite3Value(client_, sql); }
    std::string Log(const std::string& sql) const { return kvtest::Sqlite3Value(log_, sql); }

private:
    kvtest::TempFolder folder_;
    BusinessManager* business_;
    std::string client_, log_, comparer_;
};

}  // namespace pagetest
