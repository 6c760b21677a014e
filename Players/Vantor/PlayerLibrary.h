#pragma once
// One player library bound by name at Player_Init: loaded from below the base folder, every
// entry point of its list resolved. It counts as bound only when all were found, so a binding
// that failed part-way is done again in full next time. A bound library stays loaded; one that
// lacks an entry point is let go.
#include <cstddef>
#include <string>
#include <vector>

namespace NOVU {
namespace TRIVO {
namespace PLAY {

struct EntryPoint {
    const char* name;
    void* slot;   // the function pointer the address goes into
    size_t size;  // of the slot
};

class PlayerLibrary {
public:
    // relativePath: below the base folder, e.g. "player/HIK/PlayCtrl.so".
    explicit PlayerLibrary(std::string relativePath) : relativePath_(std::move(relativePath)) {}
    PlayerLibrary(const PlayerLibrary&) = delete;
    PlayerLibrary& operator=(const PlayerLibrary&) = delete;

    // True at once when bound already.
    bool Bind(const std::vector<EntryPoint>& entries);
    bool IsBound() const { return bound_; }

private:
    const std::string relativePath_;
    // Player_Init and Player_Fini run alone (their caller sees to it): no lock.
    bool bound_ = false;
};

// The folder below which "player/" lies: the root given to Player_Init when not empty, taken as
// it stands (a root ends with "/"), else the folder of this library, with its final "/".
std::string BaseFolder();
// False, leaving the root as it was, for a root of 260 characters or more.
bool SetRootFolder(const char* root);

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
