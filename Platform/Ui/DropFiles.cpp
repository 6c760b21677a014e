/*
 * Turns file drags from the desktop into WM_DROPFILES for a window. DragAcceptFiles puts an event
 * filter on the window's widget; on a drop the filter stores the GBK paths in a table under a new
 * number and sends that number to the window. While the message is handled, DragQueryFile and
 * DragFinish look the number up in the same table, and the entry goes once SendMessage returns.
 */
#include "Platform/Ui/DropFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Platform/Ui/Wnd.h"
#include "Platform/Win/CodePage.h"

namespace kvdrop {

const char* const kAcceptorName = "kv_dropfiles";

// The drops being handled, by handle. GUI thread only.
struct DropTable {
    // Moves on with each delivered drop, so a handle kept too long finds no entry instead of a
    // later drop's files.
    HDROP next = 1;
    std::map<HDROP, std::vector<std::string>> files;
};

DropTable& Drops() {
    static DropTable table;
    return table;
}

// The local files of a drop, GBK, in their order. A path with no GBK form could not be opened
// by window code and is left out.
std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) continue;
        std::string gbk;
        if (kvwin::Utf8ToAnsi(url.toLocalFile().toStdString(), gbk)) files.push_back(gbk);
    }
    return files;
}

// Watches one window's widget for drags from outside and hands their files over.
class Acceptor : public QObject {
public:
    // The widget is the QObject parent and deletes the filter with itself; the object name is how
    // DragAcceptFiles finds it again.
    explicit Acceptor(QWidget* widget) : QObject(widget) {
        setObjectName(kAcceptorName);
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* drag = static_cast<QDropEvent*>(event);
                // One usable path is enough to accept the drag. With none, false lets the event go
                // on to the widget's own handling.
                if (LocalFiles(drag->mimeData()).empty()) return false;
                drag->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(event);
                std::vector<std::string> files = LocalFiles(drop->mimeData());
                if (files.empty()) return false;
                drop->acceptProposedAction();
                Deliver(static_cast<QWidget*>(watched), std::move(files));
                return true;
            }
            default:
                return false;
        }
    }

private:
    static void Deliver(QWidget* widget, std::vector<std::string> files) {
        CWnd* wnd = CWnd::FromWidget(widget);
        if (wnd == nullptr || wnd->GetSafeHwnd() == 0) return;
        DropTable& table = Drops();
        const HDROP handle = table.next++;
        table.files[handle] = std::move(files);
        wnd->SendMessage(WM_DROPFILES, static_cast<WPARAM>(handle), 0);
        // The handler may have called DragFinish already; erasing a missing handle does nothing.
        table.files.erase(handle);
    }
};

}  // namespace kvdrop

void DragAcceptFiles(HWND hwnd, BOOL accept) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (wnd == nullptr) return;
    QWidget* widget = wnd->GetQWidget();
    QObject* acceptor =
        widget->findChild<QObject*>(kvdrop::kAcceptorName, Qt::FindDirectChildrenOnly);
    // Looking for the filter first keeps a repeated accept from installing a second one, which
    // would stay behind after a later refusal.
    if (accept && acceptor == nullptr) new kvdrop::Acceptor(widget);
    if (!accept && acceptor != nullptr) {
        delete acceptor;
        widget->setAcceptDrops(false);
    }
}

UINT DragQueryFile(HDROP drop, UINT index, char* file, UINT size) {
    const auto& files = kvdrop::Drops().files;
    const auto found = files.find(drop);
    if (found == files.end()) return 0;
    if (index == 0xFFFFFFFF) return static_cast<UINT>(found->second.size());
    if (index >= found->second.size()) return 0;
    const std::string& path = found->second[index];
    if (file == nullptr) return static_cast<UINT>(path.size());
    if (size == 0) return 0;
    // One byte is kept for the terminator: a 20-byte path with size 8 copies 7 bytes and returns
    // 7.
    const size_t copied = std::min<size_t>(path.size(), size - 1);
    std::memcpy(file, path.data(), copied);
    file[copied] = '\0';
    return static_cast<UINT>(copied);
}

void DragFinish(HDROP drop) { kvdrop::Drops().files.erase(drop); }
