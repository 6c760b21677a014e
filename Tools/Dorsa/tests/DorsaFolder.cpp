/*
 * Builds a throwaway program folder, runs the copied tool in it and reads back what it left. A
 * test makes the database and the scripts first, then runs the program, then compares messages,
 * dumps or applied rows. The environment objects of a run are locals of the running method, so
 * they are in place until the child process has ended.
 */
#include "Tools/Dorsa/tests/DorsaFolder.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Testing/Support/Sqlite3.h"

namespace dorsatest {

DorsaFolder::DorsaFolder() {
    std::filesystem::copy_file(std::string(KV_BIN_DIR) + "/Dorsa", folder_.File("Dorsa"));
}

void DorsaFolder::MakeDatabase(const std::string& sql) {
    // A text that begins with "-" would be taken for an option.
    const kvtest::ProgramResult made = kvtest::RunSqlite3(Database(), "\n" + sql);
    // A fatal assertion leaves only this function; the calling test runs on with the failure
    // recorded.
    ASSERT_EQ(made.exitCode, 0) << made.output;
}

void DorsaFolder::MakeFolder(const std::string& kind) {
    std::filesystem::create_directories(folder_.File("db_script/cms_client/" + kind));
}

void DorsaFolder::AddScript(const std::string& kind, const std::string& name,
                            const std::string& text) {
    // An output stream creates no directories, and making a folder that exists is no error, so
    // scripts can be added in any number. The stream is a temporary: the file is closed when the
    // statement ends, before any run.
    MakeFolder(kind);
    std::ofstream(folder_.File("db_script/cms_client/" + kind + "/" + name), std::ios::binary)
        << text;
}

void DorsaFolder::AddRealCreationScript() {
    AddScript("create", "cms_client.sql",
              ReadWholeFile(std::string(KV_DB_SCRIPT_DIR) + "/cms_client/create/cms_client.sql"));
}

kvtest::ProgramResult DorsaFolder::RunProgram() {
    // Blanked so that the desktop session the tests are started from cannot turn the messages into
    // boxes.
    kvtest::ScopedEnv display("DISPLAY", "");
    kvtest::ScopedEnv wayland("WAYLAND_DISPLAY", "");
    kvtest::ScopedEnv platform("QT_QPA_PLATFORM", "");
    // The copy finds the libraries of the build's program folder.
    kvtest::ScopedEnv libraries("LD_LIBRARY_PATH", KV_BIN_DIR);
    return kvtest::RunProgram({folder_.File("Dorsa")});
}

kvtest::ProgramResult DorsaFolder::RunProgramWithMessageBoxes() {
    std::filesystem::copy_file(std::string(KV_BIN_DIR) + "/DorsaBoxes.so",
                               folder_.File("DorsaBoxes.so"),
                               std::filesystem::copy_options::overwrite_existing);
    kvtest::ScopedEnv platform("QT_QPA_PLATFORM", "offscreen");
    kvtest::ScopedEnv debug("KV_DEBUG_OUTPUT", "1");
    kvtest::ScopedEnv libraries("LD_LIBRARY_PATH", KV_BIN_DIR);
    return kvtest::RunProgram({folder_.File("Dorsa")});
}

std::string Messages(const std::string& output) {
    std::string messages;
    size_t from = 0;
    while (from < output.size()) {
        size_t end = output.find('\n', from);
        if (end == std::string::npos) end = output.size();
        // The messages are Chinese in UTF-8 and start with a byte such as 0xE6, while English
        // traces start below 0x80. The cast matters where char is signed: there the byte would be
        // negative and no line would be kept. An empty line starts with its own newline and is
        // dropped.
        if (static_cast<unsigned char>(output[from]) >= 0x80)
            messages += output.substr(from, end - from) + "\n";
        from = end + 1;
    }
    return messages;
}

std::string DorsaFolder::Dump(const std::string& db) {
    const kvtest::ProgramResult dump = kvtest::RunSqlite3(db, ".dump");
    // A fatal assertion cannot be used in a function that returns a value.
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    return dump.output;
}

std::string DorsaFolder::Applied() const {
    return kvtest::RunSqlite3(Database(), "select name from applied order by rowid;").output;
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing file and an empty one both give an empty string.
    text << in.rdbuf();
    return text.str();
}

ReadOnlyFolder::ReadOnlyFolder(std::string path) : path_(std::move(path)) {
    if (geteuid() == 0) {
        // The bind mount makes the folder a mount point of its own; read-only takes the second
        // call, since a first bind ignores that flag.
        mounted_ = mount(path_.c_str(), path_.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_)
            mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
    } else {
        chmod(path_.c_str(), 0555);
    }
    // Asked of the system, so a mount, remount or chmod that failed shows here as not held.
    held_ = access(path_.c_str(), W_OK) != 0;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (mounted_)
        umount2(path_.c_str(), MNT_DETACH);
    else
        chmod(path_.c_str(), 0755);
}

}  // namespace dorsatest
