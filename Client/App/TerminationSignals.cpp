/*
 * Turns three signals into a callback through one process-wide pipe. Install opens the pipe, has a
 * Qt notifier watch its read end and saves the handlers it replaces. OnReadable empties the pipe
 * and runs the request; Restore, which the destructor also calls, puts the saved handlers back.
 */
#include "Client/App/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace termination {

int pipeEnds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
struct sigaction previous[kSignalCount];

void OnSignal(int) {
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request.
    [[maybe_unused]] const ssize_t n = write(pipeEnds[1], &byte, 1);
    errno = saved;
}

}  // namespace termination

TerminationSignals::TerminationSignals() = default;

TerminationSignals::~TerminationSignals() { Restore(); }

bool TerminationSignals::Install(std::function<void()> onRequest) {
    using namespace termination;
    if (installed_)
        return true;
    // Restore leaves the pipe open, so a later Install reuses it. O_NONBLOCK keeps the handler
    // from blocking on a full pipe and lets the drain loop end.
    if (pipeEnds[0] < 0 && pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    onRequest_ = std::move(onRequest);
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &previous[i]);
    installed_ = true;
    return true;
}

void TerminationSignals::Restore() {
    using namespace termination;
    if (!installed_)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &previous[i], nullptr);
    notifier_.reset();
    installed_ = false;
}

void TerminationSignals::OnReadable() {
    char bytes[16];
    // Emptied before the call, so signals that piled up make one request.
    while (read(termination::pipeEnds[0], bytes, sizeof(bytes)) > 0) {
    }
    if (onRequest_)
        onRequest_();
}
