// A second start brings the client's windows back as they stood: the windows the main window
// owns (the alarm and task bar) and the other windows of the client above it, never behind.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include "Client/App/RaiseClientWindows.h"
#include "Client/App/SingleInstance.h"
#include "Client/App/tests/AppTestSupport.h"

namespace raise_client_windows_test {

QWidget* Window(QWidget* owner, const QRect& place) {
    auto* w = new QWidget(owner, Qt::Window | Qt::FramelessWindowHint);
    w->setGeometry(place);
    w->show();
    return w;
}

TEST(RaiseClientWindows, OwnersComeBeforeTheWindowsTheyOwnAndTheMainWindowFirst) {
    QWidget main(nullptr, Qt::Window | Qt::FramelessWindowHint);
    main.setGeometry(0, 0, 400, 300);
    main.show();
    QWidget* bar = Window(&main, QRect(0, 250, 400, 50));
    QWidget* barDialog = Window(bar, QRect(50, 50, 100, 100));
    QWidget* hidden = Window(&main, QRect(10, 10, 50, 50));
    hidden->hide();
    QWidget detached(nullptr, Qt::Window | Qt::FramelessWindowHint);
    detached.setGeometry(500, 0, 200, 200);
    detached.show();

    const std::vector<QWidget*> order = ClientRaiseOrder(&main);

    const std::vector<QWidget*> expected = {&main, &detached, bar, barDialog};
    EXPECT_EQ(order, expected);
}

// Only a real window system stacks windows: under X the window on top at a point is asked of
// the server.
TEST(RaiseClientWindowsUnderX, ASecondStartLeavesTheAlarmBarAboveTheMainWindow) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "stacking needs an X server";
    QWidget main(nullptr, Qt::Window | Qt::FramelessWindowHint);
    main.setGeometry(0, 0, 400, 300);
    main.show();
    QWidget* bar = Window(&main, QRect(0, 250, 400, 50));
    const QPoint onBar(200, 275);
    ASSERT_TRUE(uitest::WaitFor([&] { return QApplication::topLevelAt(onBar) == bar; }));

    const std::string path = apptest::TempFolder() + "run/instance";
    int raised = 0;
    SingleInstance first(path);
    ASSERT_EQ(first.Acquire([&] {
        RaiseClientWindows(&main);
        ++raised;
    }),
              SingleInstance::Outcome::kFirst);
    SingleInstance second(path);
    ASSERT_EQ(second.Acquire([] {}), SingleInstance::Outcome::kOtherRaised);
    ASSERT_TRUE(uitest::WaitFor([&] { return raised >= 1; }));

    // The server has the raises once a round trip has passed; the bar must then still be on
    // top where it covers the main window.
    main.winId();
    EXPECT_TRUE(uitest::WaitFor([&] { return QApplication::topLevelAt(onBar) == bar; }, 3000));
    EXPECT_EQ(QApplication::topLevelAt(QPoint(200, 100)), &main);
}

}  // namespace raise_client_windows_test
