// The reveal of a saved file on a session bus of the test's own: a file manager that answers
// gets the file as one URI; without one the file's folder is opened.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStringList>
#include <string>
#include <vector>

#include "plugins/Common/FileReveal.h"

namespace file_reveal_test {

// A file manager that keeps what it was asked to show; it refuses files named "missing".
class FakeFileManager : public QDBusVirtualObject {
public:
    // There is no introspection text to give; handleMessage works from the member name of the
    // message alone.
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // False tells Qt that the message was not handled, and Qt then answers the caller with an
        // error itself.
        if (message.member() != QLatin1String("ShowItems")) return false;
        // Kept before the answer is chosen, so a refused call is counted as well.
        calls.push_back(message.arguments());
        // value(0) of an empty argument list is an invalid variant and gives an empty list, so a
        // call without arguments does not read out of range.
        const bool missing = message.arguments().value(0).toStringList().join("").contains("missing");
        connection.send(missing ? message.createErrorReply(QDBusError::InvalidArgs, "no such file")
                                : message.createReply());
        return true;
    }
    std::vector<QList<QVariant>> calls;
};

class FileRevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With --nofork the daemon stays the direct child of daemon_, so the kill in TearDown
        // reaches it. --print-address=1 writes the bus address to standard output, from where it
        // is read below.
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(daemon_.waitForStarted(-1)) << "dbus-daemon";
        while (!daemon_.canReadLine()) ASSERT_TRUE(daemon_.waitForReadyRead(-1));
        // The line ends in a newline, which must not become part of the address.
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    void TearDown() override {
        // Qt keeps connections by name for the whole process and the tests use the same names.
        // Without this the next connectToBus would get the old connection, to a bus that is gone.
        QDBusConnection::disconnectFromBus("reveal-client");
        QDBusConnection::disconnectFromBus("reveal-manager");
        daemon_.kill();
        daemon_.waitForFinished(-1);
    }
    // Waits for events until the condition holds.
    template <typename Condition>
    static void Until(Condition done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    QProcess daemon_;
    QString address_;
};

TEST_F(FileRevealTest, TheFileManagerIsAskedToShowTheFileAsOneUriAndARefusalOpensTheFolder) {
    QDBusConnection manager = QDBusConnection::connectToBus(address_, "reveal-manager");
    ASSERT_TRUE(manager.isConnected());
    FakeFileManager fake;
    // The object is there before the service name is taken, so no caller can find the name without
    // it.
    ASSERT_TRUE(manager.registerVirtualObject("/org/freedesktop/FileManager1", &fake));
    ASSERT_TRUE(manager.registerService("org.freedesktop.FileManager1"));
    QDBusConnection client = QDBusConnection::connectToBus(address_, "reveal-client");
    std::vector<std::string> opened;
    plugincommon::RevealOnBus(client, u8"/tmp/抓图/东门 入口_1.bmp",
                              [&opened](const std::string& folder) { opened.push_back(folder); });
    // A refused file comes next: its folder opens once the answers before it are in.
    plugincommon::RevealOnBus(client, "/tmp/records/missing.mp4",
                              [&opened](const std::string& folder) { opened.push_back(folder); });
    // The fake lives on this thread too, so its answers come only while events are processed here.
    Until([&opened] { return !opened.empty(); });
    ASSERT_EQ(fake.calls.size(), 2u);
    ASSERT_EQ(fake.calls[0].size(), 2);
    // Each UTF-8 byte outside ASCII is percent-encoded: 抓 is E6 8A 93 and becomes %E6%8A%93. The
    // space becomes %20, while the slashes, the underscore and the dot stay.
    EXPECT_EQ(fake.calls[0][0].toStringList(),
              QStringList{"file:///tmp/%E6%8A%93%E5%9B%BE/%E4%B8%9C%E9%97%A8%20%E5%85%A5%E5%8F%A3_1.bmp"});
    EXPECT_EQ(fake.calls[0][1].toString(), QString());
    EXPECT_EQ(opened, std::vector<std::string>{"/tmp/records"}) << "only for the refused file";
    // The connection lives until TearDown but the fake only to the end of this scope, so it is
    // taken off the bus first.
    manager.unregisterObject("/org/freedesktop/FileManager1");
}

TEST_F(FileRevealTest, WithoutAFileManagerTheFoldersOpened) {
    // The bus works here, but the test puts no file manager on it.
    QDBusConnection client = QDBusConnection::connectToBus(address_, "reveal-client");
    ASSERT_TRUE(client.isConnected());
    std::vector<std::string> opened;
    plugincommon::RevealOnBus(client, "/tmp/snapshots/a.bmp",
                              [&opened](const std::string& folder) { opened.push_back(folder); });
    Until([&opened] { return !opened.empty(); });
    EXPECT_EQ(opened, std::vector<std::string>{"/tmp/snapshots"});
}

TEST_F(FileRevealTest, WithoutABusTheFoldersOpenedAtOnce) {
    QDBusConnection none = QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "reveal-client");
    std::vector<std::string> opened;
    plugincommon::RevealOnBus(none, "/tmp/snapshots/a.bmp",
                              [&opened](const std::string& folder) { opened.push_back(folder); });
    // No events are processed before this check, so the folder must have been opened before
    // RevealOnBus returned.
    EXPECT_EQ(opened, std::vector<std::string>{"/tmp/snapshots"});
}

}  // namespace file_reveal_test
