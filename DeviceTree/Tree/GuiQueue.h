#pragma once
// Work a loader or search thread hands to the GUI thread, without waiting for it. What is
// still queued when the owner goes is dropped with the queue's context.
#include <QObject>
#include <functional>
#include <memory>

class CGuiQueue {
public:
    // On the GUI thread.
    CGuiQueue() : context_(std::make_unique<QObject>()) {}
    CGuiQueue(const CGuiQueue&) = delete;
    CGuiQueue& operator=(const CGuiQueue&) = delete;

    // Any thread; runs on the GUI thread in the order posted.
    void Post(std::function<void()> work) {
        QMetaObject::invokeMethod(context_.get(), std::move(work), Qt::QueuedConnection);
    }

private:
    std::unique_ptr<QObject> context_;
};
