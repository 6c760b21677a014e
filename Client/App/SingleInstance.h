#pragma once
// One client per user: the first one listens on a local socket in the user's runtime folder
// ($XDG_RUNTIME_DIR/tavrin, mode 0700); a second start connects, asks the first to come to the
// front and ends. The only request understood is "raise"; anything else is dropped.
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

class SingleInstance {
public:
    enum class Outcome {
        kFirst,         // this process is the client now
        kOtherRaised,   // another client runs and was asked to come to the front
        kUnavailable,   // no socket could be had; the client runs without the guard
    };

    // The socket's path; the runtime folder's unless a test gives one.
    explicit SingleInstance(std::string socketPath = DefaultSocketPath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    static std::string DefaultSocketPath();

    // GUI thread: the raise requests call onRaise there.
    Outcome Acquire(std::function<void()> onRaise);
    const std::string& SocketPath() const { return path_; }
    // Stops listening and removes the socket; the next client is the first again.
    void Release();

private:
    bool AskRunningToRaise() const;
    bool Listen();
    void OnConnection();

    std::string path_;
    int listener_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onRaise_;
};
