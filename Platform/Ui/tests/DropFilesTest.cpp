/*
 * Checks that files dragged onto a window come back through the Win32 drop calls. The fixture
 * turns a list of URLs into Qt drag-enter and drop events, and the target window answers
 * WM_DROPFILES by reading the paths out of the drop handle into its own fields. The tests then
 * compare those fields with the URLs they sent. A target has to be accepting files before the drag
 * enters, otherwise the drop event is not sent.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "Platform/Ui/DropFiles.h"
#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/tests/UiTestSupport.h"

namespace kv_uidroptest {

// A window that reads back every file of a drop while it handles WM_DROPFILES.
class DropTarget : public uitest::RecordingWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DROPFILES) {
            const HDROP drop = static_cast<HDROP>(wParam);
            last = drop;
            std::vector<std::string> files;
            // Index 0xFFFFFFFF asks for the number of files instead of a path.
            const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                char path[260] = {};
                const UINT length = DragQueryFile(drop, i, path, sizeof(path));
                // With no buffer the call returns the full length, so equality proves that the
                // path was not cut to fit the 260 bytes.
                EXPECT_EQ(length, DragQueryFile(drop, i, nullptr, 0));
                files.emplace_back(path, length);
            }
            EXPECT_EQ(DragQueryFile(drop, count, nullptr, 0), 0u);
            // Five bytes hold four characters and the terminator, so "/tmp/a.mp4" comes back as
            // "/tmp" with 4 as the count.
            char shortened[5] = {};
            if (count > 0) shortTaken = DragQueryFile(drop, 0, shortened, sizeof(shortened));
            shortPath = shortened;
            drops.push_back(files);
            // Ends the life of the handle, so every query has to come before it; last keeps the
            // value only to show that it has gone stale.
            DragFinish(drop);
        }
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::vector<std::string>> drops;
    HDROP last = 0;
    UINT shortTaken = 0;
    std::string shortPath;
};

class UiDropFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(target_.CreatePopup(CRect(100, 100, 300, 300)));
        target_.ShowWindow(SW_SHOW);
        DragAcceptFiles(target_.GetSafeHwnd(), TRUE);
    }
    void TearDown() override { target_.DestroyWindow(); }
    // Drags the entries over the window and drops them; whether the window took the drag.
    bool Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QWidget* w = target_.GetQWidget();
        // Both events point at the same local data, which therefore has to outlive both sends.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(w, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &drop);
        return drop.isAccepted();
    }
    DropTarget target_;
};

TEST_F(UiDropFilesTest, DroppedFilesReadBackInTheirOrder) {
    struct Case {
        QList<QUrl> urls;
        bool taken;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {{QUrl::fromLocalFile("/tmp/a.mp4"),
          QUrl::fromLocalFile(kvui::ToQString("/tmp/录像 1.avi")),
          QUrl::fromLocalFile("/tmp/c.txt")},
         true,
         {"/tmp/a.mp4", "/tmp/录像 1.avi", "/tmp/c.txt"}},
        {{QUrl("http://example.com/x.mp4"), QUrl::fromLocalFile("/tmp/b.mp4")},
         true,
         {"/tmp/b.mp4"}},
        {{QUrl("http://example.com/x.mp4")}, false, {}},
    };
    for (const Case& c : cases) {
        // The target is shared by all cases, so drops left from the previous one would spoil the
        // count of 1.
        target_.drops.clear();
        EXPECT_EQ(Drop(c.urls), c.taken);
        if (!c.taken) {
            EXPECT_TRUE(target_.drops.empty());
            continue;
        }
        ASSERT_EQ(target_.drops.size(), 1u);
        EXPECT_EQ(target_.drops[0], c.files);
        EXPECT_EQ(target_.shortTaken, 4u);
        EXPECT_EQ(target_.shortPath, c.files[0].substr(0, 4));
    }
    // The last case is refused, so this handle is still the one from the second case.
    EXPECT_EQ(DragQueryFile(target_.last, 0xFFFFFFFF, nullptr, 0), 0u)
        << "the drop is gone once handled";
}

TEST_F(UiDropFilesTest, WindowThatStoppedAcceptingTakesNoDrop) {
    DragAcceptFiles(target_.GetSafeHwnd(), FALSE);
    EXPECT_FALSE(Drop({QUrl::fromLocalFile("/tmp/a.mp4")}));
    EXPECT_TRUE(target_.drops.empty());
    DragAcceptFiles(target_.GetSafeHwnd(), TRUE);
    EXPECT_TRUE(Drop({QUrl::fromLocalFile("/tmp/a.mp4")}));
    EXPECT_EQ(target_.drops.size(), 1u);
}

}  // namespace kv_uidroptest
