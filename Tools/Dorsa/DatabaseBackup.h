#pragma once
// The copy of the client database taken before the first script runs: where a run would lose
// the database, the copy is put back instead.
#include <sys/types.h>

#include <string>

class DatabaseBackup {
public:
    // The copy is the database's path followed by ".bak".
    explicit DatabaseBackup(std::string dbPath);

    // Copies the database into a file of mode 0600 (only the user may read what it holds).
    bool Take();
    // Puts the copy back in place of the database (which must be closed), with the
    // database's own mode; the copy is gone afterwards.
    bool Restore();
    // Removes the copy.
    void Discard();

    const std::string& Path() const { return backupPath_; }

private:
    std::string dbPath_;
    std::string backupPath_;
    mode_t dbMode_ = 0600;
    bool taken_ = false;
};
