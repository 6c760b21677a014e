/*
 * Runs a piece of work on the GUI thread through Qt's event queue and blocks the calling thread
 * until it has run or the caller's stop condition holds. One lock and one condition variable serve
 * all waiters, and a small record made for each queued call tells the two threads how it ended.
 */
#include "plugins/Lumet/Restore/GuiCalls.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <chrono>

#include "Platform/Ui/GuiThread.h"

namespace lumet {

GuiCalls::GuiCalls() : context_(std::make_unique<QObject>()) {
    if (QCoreApplication* app = QCoreApplication::instance()) context_->moveToThread(app->thread());
}

GuiCalls::~GuiCalls() = default;

bool GuiCalls::Call(const std::function<bool()>& work, const std::function<bool()>& stopped,
                    bool* answer) {
    if (GuiThread::Instance().IsCurrent()) {
        const bool a = work();
        if (answer != nullptr) *answer = a;
        return true;
    }
    // Shared by the waiter and the queued lambda, as an abandoned call returns while the lambda
    // may still be queued.
    auto pending = std::make_shared<Pending>();
    // The queue goes with this object on the GUI thread, so queued work always finds it.
    QMetaObject::invokeMethod(context_.get(), [this, pending, work] {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (pending->abandoned) return;
        }
        const bool a = work();
        {
            std::lock_guard<std::mutex> guard(lock_);
            pending->done = true;
            pending->answer = a;
        }
        changed_.notify_all();
    }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> held(lock_);
    changed_.wait(held, [&] { return pending->done || stopped(); });
    if (!pending->done) {
        pending->abandoned = true;
        return false;
    }
    if (answer != nullptr) *answer = pending->answer;
    return true;
}

// Passing through the lock keeps a waiter that has just tested its condition from missing the
// notification before it sleeps.
void GuiCalls::Wake() {
    { std::lock_guard<std::mutex> guard(lock_); }
    changed_.notify_all();
}

bool GuiCalls::WaitStopped(int ms, const std::function<bool()>& stopped) {
    std::unique_lock<std::mutex> held(lock_);
    return changed_.wait_for(held, std::chrono::milliseconds(ms), stopped);
}

}  // namespace lumet
