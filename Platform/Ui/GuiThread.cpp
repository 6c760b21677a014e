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
        std::unique_lock<std::shared_mutex> guard(attachLock_);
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
    std::unique_lock<std::shared_mutex> attach(attachLock_);
    std::lock_guard<std::mutex> guard(lock_);
    dispatcher_ = nullptr;
    thread_ = std::thread::id();
    queue_.clear();
}

bool GuiThread::IsCurrent() const {
    std::shared_lock<std::shared_mutex> guard(attachLock_);
    return dispatcher_ != nullptr && thread_ == std::this_thread::get_id();
}

bool GuiThread::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_lock<std::shared_mutex> attach(attachLock_);
    if (dispatcher_ == nullptr) return false;
    QEvent* wake = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock_);
        queue_.push_back(Posted{hwnd, message, wParam, lParam});
        wake = new QEvent(kWakeEvent);
    }
    // One wake-up per message, each taking the oldest: two posters that wake in the other
    // order still deliver in queue order. Qt's event queue is thread-safe, and the dispatcher
    // cannot go while we share attachLock_.
    QCoreApplication::postEvent(dispatcher_, wake);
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
