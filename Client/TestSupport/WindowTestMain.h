#pragma once
// The main of every test program of the client shell. Window tests run on Qt's offscreen
// platform unless the run names another (the screenshots run under Xvfb with the X11
// platform): nothing needs a display, nothing pops up.
//
// The program ends by quick_exit without taking Qt down: the programs that load the media
// libraries bring GLib's object and I/O libraries, and Qt's own threads (the D-Bus connection,
// the pooled image workers) then now and then abort in GLib's thread clean-up as they end.
// What a test must still remove at the end registers with std::at_quick_exit.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "Client/TestSupport/SanitizerQuickExit.h"

namespace kvclienttest {

[[noreturn]] inline void RunWindowTests(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Registered first, so that it runs last: after the tests' own clean-ups.
    CheckSanitizersAtQuickExit();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    std::quick_exit(result);
}

}  // namespace kvclienttest
