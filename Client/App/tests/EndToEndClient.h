#pragma once
// What the end-to-end tests of the plug-in pages share: a program folder of their own laid out
// as build/bin with the test program copied into it (the client finds its plug-ins and players
// beside its program), the auto-login record, the start-up dialogs answered, the operator
// log's rows and the pictures of a window's video surface.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Client/App/TavrinApp.h"
#include "Client/Frame/DlgFini.h"
#include "Client/Frame/DlgInit.h"
#include "Client/Login/DlgLoginning.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/DlgMessage.h"

namespace e2etest {

// The build's program folder with this test program in it under `name`: the test binary
// copied (it finds its folder from its own file), the databases fresh, everything else linked.
inline bool MakeProgramFolder(const std::string& folder, const std::string& self,
                              const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(KV_BIN_DIR, error)) {
        const std::string file = entry.path().filename().string();
        if (file == "cms_client.db" || file == "log.db" || file == "videocomparer.db")
            fs::copy_file(std::string(KV_TEST_DB_DIR) + "/" + file, folder + file, error);
        else
            fs::create_symlink(entry.path(), folder + file, error);
        if (error) return false;
    }
    fs::copy_file(self, folder + name, error);
    return !error;
}

inline bool StoreAutoLogin(const std::string& database, int port) {
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return false;
    const std::string sql =
        "delete from AutoLogin; insert into AutoLogin(ServerIp, PortNum, UserName, Password, "
        "LocalIp, AVPort, Protocol, IsAutoLogin) values('127.0.0.1', " +
        std::to_string(port) + ", 'admin', 'admin', '127.0.0.1', 0, 3, 1);";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The start-up's dialogs waited out and cancelled as the operator would leave them, and every
// message box answered and kept in `boxes`.
inline void AnswerStartUpDialogs(std::vector<std::string>* boxes) {
    kvui::test::SetMessageBoxHandler([boxes](const MessageBoxRequest& r) {
        boxes->push_back(r.text);
        return IDOK;
    });
    kvui::test::SetModalHandler([boxes](CDialog& dialog) -> INT_PTR {
        if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) {
            boxes->push_back(box->GetMessageText());
            return IDOK;
        }
        if (dynamic_cast<CDlgLoginning*>(&dialog) || dynamic_cast<CDlgFini*>(&dialog)) {
            uitest::WaitFor([&dialog] { return !dialog.IsInModalLoop(); }, 30000);
            return IDCANCEL;
        }
        if (auto* init = dynamic_cast<CDlgInit*>(&dialog)) {
            EXPECT_TRUE(uitest::WaitFor([init] { return !init->IsInModalLoop(); }, 60000));
            return IDCANCEL;
        }
        return IDCANCEL;
    });
}

// The client ends as on an interrupt: its own loop takes the signal, then the exit runs.
inline void ExitClient(CTavrinApp& app) {
    QTimer::singleShot(0, [] { kill(getpid(), SIGINT); });
    QCoreApplication::exec();
    app.ExitInstance();
    kvui::test::SetMessageBoxHandler(nullptr);
    kvui::test::SetModalHandler(nullptr);
}

// The operator log's rows as (description, note), GBK as stored.
inline std::vector<std::pair<std::string, std::string>> LogRows(const std::string& database) {
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open(database.c_str(), &db) != SQLITE_OK) return rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select szDesc, szNote from log_info order by nId", -1, &statement,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* desc = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* note = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            rows.emplace_back(desc ? desc : "", note ? note : "");
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The newest picture of a window's video surface; empty while it has none.
inline std::vector<uint32_t> Picture(HWND hwnd, int* width, int* height) {
    std::vector<uint32_t> pixels;
    auto surface = WindowRegistry::Instance().Surface(hwnd, false);
    if (!surface) return pixels;
    surface->ReadFrame([&](const uint8_t* data, int w, int h, const RECT*) {
        const auto* words = reinterpret_cast<const uint32_t*>(data);
        pixels.assign(words, words + static_cast<size_t>(w) * h);
        *width = w;
        *height = h;
    });
    return pixels;
}

inline size_t DistinctColours(const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> sample;
    for (size_t i = 0; i < pixels.size(); i += 97) sample.push_back(pixels[i] & 0xFFFFFF);
    std::sort(sample.begin(), sample.end());
    return static_cast<size_t>(std::unique(sample.begin(), sample.end()) - sample.begin());
}

}  // namespace e2etest
