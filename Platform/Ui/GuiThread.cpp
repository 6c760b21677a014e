#include "Platform/Ui/GuiThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include "Platform/Ui/WindowRegistry.h"
#include "Platform/Ui/Wnd.h"

namespace {

// One wake-up event per posted message; the data itself stays in our own queue, so the hand
// over between threads is guarded by our lock alone.
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x4B56);

class Dispatcher : public QObject {
public:
    explicit Dispatcher(QObject* parent) : QObject(parent) {}
    ~Dispatcher() override { GuiThread::Instance().Detach(); }

    bool event(QEvent* e) override {
        return GuiThread::Instance().DeliverWake(e) || QObject::event(e);
    }
};

}  // namespace

GuiThread& GuiThread::Instance() {
    static GuiThread thread;
    return thread;
}

void GuiThread::Attach() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || app->thread() != QThread::currentThread()) return;
    QObject* dispatcher = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (dispatcher_ != nullptr) return;
        thread_ = std::this_thread::get_id();
        dispatcher_ = dispatcher = new Dispatcher(app);
    }
    // Qt's GLib dispatcher gives a loop nested in the delivery of a posted event (a modal
    // dialog's answer, a message box opened from a handler) the events queued before that
    // delivery began only after a fresh wake-up: each turn of a loop gives one while messages
    // wait, or they would wait for the outer delivery to end.
    if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance()) {
        const auto wakeIfWaiting = [events] {
            if (GuiThread::Instance().HasQueued()) events->wakeUp();
        };
        QObject::connect(events, &QAbstractEventDispatcher::awake, dispatcher, wakeIfWaiting);
        QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                         wakeIfWaiting);
    }
}

bool GuiThread::HasQueued() const {
    std::lock_guard<std::mutex> guard(lock_);
    return !queue_.empty();
}

void GuiThread::Detach() {
    std::lock_guard<std::mutex> guard(lock_);
    dispatcher_ = nullptr;
    thread_ = std::thread::id();
    queue_.clear();
}

bool GuiThread::IsCurrent() const {
    std::lock_guard<std::mutex> guard(lock_);
    return dispatcher_ != nullptr && thread_ == std::this_thread::get_id();
}

bool GuiThread::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> guard(lock_);
    if (dispatcher_ == nullptr) return false;
    queue_.push_back(Posted{hwnd, message, wParam, lParam});
    // Qt's event queue is thread-safe; the GUI thread never waits for our lock while it
    // holds Qt's.
    QCoreApplication::postEvent(dispatcher_, new QEvent(kWakeEvent));
    return true;
}

bool GuiThread::DeliverWake(QEvent* event) {
    Posted posted{};
    {
        // The event was made under this lock on the posting thread; reading it under the
        // same lock keeps the hand-over visible to race checkers, which cannot see Qt's own.
        std::lock_guard<std::mutex> guard(lock_);
        if (event->type() != kWakeEvent) return false;
        if (queue_.empty()) return true;
        posted = queue_.front();
        queue_.pop_front();
    }
    // A window destroyed since the post is gone from the registry: the message is dropped.
    CWnd* wnd = WindowRegistry::Instance().Find(posted.hwnd);
    if (wnd != nullptr) wnd->SendMessage(posted.message, posted.wParam, posted.lParam);
    return true;
}
