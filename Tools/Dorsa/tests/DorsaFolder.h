#pragma once
// A temporary program folder for the database tool: its database made by the sqlite3
// program, its scripts, and the tool itself copied in, since it works beside its own file.
#include <string>

#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"

namespace dorsatest {

class DorsaFolder {
public:
    DorsaFolder();

    const std::string& Path() const { return folder_.Path(); }
    std::string Database() const { return folder_.File("cms_client.db"); }
    std::string ScriptTree() const { return folder_.File("db_script"); }

    // The database from these statements, through the sqlite3 program.
    void MakeDatabase(const std::string& sql);
    // A script below "db_script/cms_client" (kind "create" or "update").
    void AddScript(const std::string& kind, const std::string& name, const std::string& text);
    // The creation script the build uses.
    void AddRealCreationScript();
    void MakeFolder(const std::string& kind);

    // The tool without a display: its messages come on the standard error.
    kvtest::ProgramResult RunProgram();
    // The tool with its message-box module beside it, on the offscreen platform, its debug
    // output on the standard error.
    kvtest::ProgramResult RunProgramWithMessageBoxes();

    // `sqlite3 .dump` of a database file.
    static std::string Dump(const std::string& db);
    // Rows the table "applied" holds, one per line, in insertion order.
    std::string Applied() const;

private:
    kvtest::TempFolder folder_;
};

std::string ReadWholeFile(const std::string& path);

// A folder made read-only while this lives: by its mode for a user, by a read-only bind mount
// of itself for root (whom no mode stops).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether the folder is read-only now (a system that allows neither leaves it as it was).
    bool Held() const { return held_; }

private:
    std::string path_;
    bool mounted_ = false;
    bool held_ = false;
};

// The tool's messages in a program's output, one a line: what the database wrapper traces in
// English on the standard output is left out.
std::string Messages(const std::string& output);

}  // namespace dorsatest
