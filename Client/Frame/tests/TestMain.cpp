// Window tests run on Qt's offscreen platform unless the run names another (the screenshots
// run under Xvfb with the X11 platform): nothing needs a display, nothing pops up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The program ends without taking Qt down: this program also loads the media libraries,
    // which bring GLib's object and I/O libraries, and Qt's own threads (the D-Bus connection,
    // the pooled image workers) then now and then abort in GLib's thread clean-up as they end.
    std::fflush(nullptr);
    _exit(result);
}
