// With a window system the messages are the window layer's message boxes, shown on the GUI
// thread while the job waits on its worker for each answer.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/WinMessages.h"
#include "Platform/Win/CodePage.h"
#include "Testing/Support/Sqlite3.h"
#include "Tools/Dorsa/DorsaBoxes.h"
#include "Tools/Dorsa/tests/DorsaFolder.h"

// One missing file gives two boxes: the database does not open, then the installation is reported
// as failed. The handler's texts are converted to UTF-8 to compare with the u8 literals.
TEST(DorsaMessageBoxTest, MessagesComeAsMessageBoxesInTheirOrder) {
    dorsatest::DorsaFolder folder;  // no database
    folder.AddScript("create", "create.sql", "create table applied(x);");
    folder.AddScript("update", "u_8.1.sql", "select 1;");
    std::vector<std::string> shown;
    kvui::test::SetMessageBoxHandler([&shown](const MessageBoxRequest& request) {
        shown.push_back(kvwin::AnsiToUtf8Lossy(request.text));
        // The job goes on only when its box is answered, so the handler must return a result for
        // the second message to come.
        return IDOK;
    });

    EXPECT_FALSE(RunWithMessageBoxes(folder.Path()));
    // The handler holds a reference to the local vector and must be gone before that is.
    kvui::test::SetMessageBoxHandler(nullptr);

    const std::vector<std::string> expected = {u8"本地数据库打开失败，用户数据丢失",
                                               u8"数据库安装失败,请重新安装！"};
    EXPECT_EQ(shown, expected);
}

TEST(DorsaMessageBoxTest, AFailedUpdateThatWasPutBackSaysSoInItsBox) {
    dorsatest::DorsaFolder folder;
    folder.MakeDatabase(
        "create table applied(name text); create table version(ver text);"
        "insert into version values('8.0');");
    // The table "applied" exists already, so the creation script fails after the failed update
    // too, and the database is put back instead of being built on.
    folder.AddScript("create", "create.sql", "create table applied(x);");
    folder.AddScript("update", "u_8.1.sql", "insert into nowhere values(1);");
    std::vector<std::string> shown;
    kvui::test::SetMessageBoxHandler([&shown](const MessageBoxRequest& request) {
        shown.push_back(kvwin::AnsiToUtf8Lossy(request.text));
        return IDOK;
    });

    EXPECT_FALSE(RunWithMessageBoxes(folder.Path()));
    kvui::test::SetMessageBoxHandler(nullptr);

    EXPECT_EQ(shown, std::vector<std::string>{u8"更新数据库失败，已恢复为更新前的数据库!"});
    EXPECT_EQ(kvtest::Sqlite3Value(folder.Database(), "select ver from version;"), "8.0");
}

TEST(DorsaMessageBoxTest, WithADisplayTheProgramShowsItsMessagesThroughItsModule) {
    dorsatest::DorsaFolder folder;
    folder.AddScript("create", "create.sql", "create table created(x);");
    folder.AddScript("update", "u_9.0.sql", "select 1;");

    // A handler set in this process does not reach the child, so its debug output has to show that
    // boxes were asked for: two refusals for the two messages of a missing database.
    const kvtest::ProgramResult run = folder.RunProgramWithMessageBoxes();

    // Boxes without a user on the offscreen platform, none of the messages on the error output.
    EXPECT_NE(run.output.find("message box without a user: refused\nmessage box without a user"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(dorsatest::Messages(run.output), "");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(kvtest::FileExists(folder.ScriptTree()));
}
