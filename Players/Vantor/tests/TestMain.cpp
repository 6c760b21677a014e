// The adaptor's tests play into windows of the window layer on Qt's offscreen platform, with
// the null sound device: nothing needs a display or a sound card.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("KV_AUDIO", "null", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
