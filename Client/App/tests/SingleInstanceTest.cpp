// The single-instance socket: the first start listens, a second one raises it; anything but
// the one request is dropped; a socket left by a dead client is taken over; the folder is private.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "Client/App/SingleInstance.h"
#include "Client/App/tests/AppTestSupport.h"

namespace single_instance_test {

bool Send(const std::string& path, const char* text) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                      send(fd, text, std::strlen(text), 0) > 0;
    close(fd);
    return sent;
}

TEST(SingleInstance, TheSecondStartRaisesTheFirstAndOtherRequestsAreDropped) {
    const std::string path = apptest::TempFolder() + "run/instance";
    int raised = 0;
    SingleInstance first(path);
    ASSERT_EQ(first.Acquire([&] { ++raised; }), SingleInstance::Outcome::kFirst);
    struct stat st {};
    ASSERT_EQ(stat(path.substr(0, path.rfind('/')).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ASSERT_TRUE(Send(path, "hello\n"));
    ASSERT_TRUE(Send(path, "raise\nraise\n"));
    SingleInstance second(path);
    EXPECT_EQ(second.Acquire([] {}), SingleInstance::Outcome::kOtherRaised);
    EXPECT_TRUE(uitest::WaitFor([&] { return raised >= 1; }, 5000));
    // Let every connection be handled: only the exact request counts, once per connection.
    ASSERT_TRUE(Send(path, "raise\n"));
    EXPECT_TRUE(uitest::WaitFor([&] { return raised >= 2; }, 5000));
    EXPECT_LE(raised, 3);
}

TEST(SingleInstance, ASocketLeftByADeadClientIsTakenOver) {
    const std::string path = apptest::TempFolder() + "run/instance";
    {
        SingleInstance gone(path);
        ASSERT_EQ(gone.Acquire([] {}), SingleInstance::Outcome::kFirst);
    }
    // A file where the socket was, as after a crash.
    mkdir(path.substr(0, path.rfind('/')).c_str(), 0700);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(fd);  // bound, never listening: connecting is refused
    SingleInstance next(path);
    EXPECT_EQ(next.Acquire([] {}), SingleInstance::Outcome::kFirst);
}

TEST(SingleInstance, AFolderOthersMayWriteIsNotUsed) {
    const std::string base = apptest::TempFolder();
    ASSERT_EQ(mkdir((base + "run").c_str(), 0777), 0);
    chmod((base + "run").c_str(), 0777);
    SingleInstance guard(base + "run/instance");
    EXPECT_EQ(guard.Acquire([] {}), SingleInstance::Outcome::kUnavailable);
}

}  // namespace single_instance_test
