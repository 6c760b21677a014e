#pragma once
// SIGTERM, SIGINT and SIGHUP as a close request: the handler only writes to a pipe; the GUI
// thread reads it and runs the request, so that the client leaves the platform and closes its
// databases as after the operator's close.
#include <functional>
#include <memory>

class QSocketNotifier;

class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // GUI thread. False when the pipe or a handler cannot be had.
    bool Install(std::function<void()> onRequest);
    void Restore();

private:
    void OnReadable();

    std::function<void()> onRequest_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};
