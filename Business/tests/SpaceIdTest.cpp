// Client-made ids: their random part is drawn afresh for each id, so no two processes make the
// same ids, whatever state they share.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "Business/SpaceId.h"

namespace space_id_test {

// The id a forked copy of this process makes, or empty when it could not say.
std::string IdOfAForkedCopy(int kind) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::string();
    const pid_t child = fork();
    if (child == 0) {
        const std::string id = NewSpaceId(kind);
        const ssize_t written = write(pipeFds[1], id.data(), id.size());
        _exit(written == static_cast<ssize_t>(id.size()) ? 0 : 1);
    }
    close(pipeFds[1]);
    std::string id;
    char buffer[64];
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) id.append(buffer, got);
    close(pipeFds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::string();
    }
    return id;
}

// A process that forks after making ids carries any generator state its thread holds into
// the copy: the copy's next id must still be its own, as a second client's would be.
TEST(SpaceIdTest, AForkedCopyMakesIdsOfItsOwn) {
    for (int kind : {4, 1}) {
        SCOPED_TRACE(kind);
        const std::string before = NewSpaceId(kind);
        ASSERT_FALSE(before.empty());
        const std::string copy = IdOfAForkedCopy(kind);
        ASSERT_EQ(copy.size(), before.size());
        const std::string own = NewSpaceId(kind);
        EXPECT_NE(copy, own);
        EXPECT_NE(copy, before);
    }
}

}  // namespace space_id_test
