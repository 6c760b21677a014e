#pragma once
// The worker thread of a channel: started above the process's normal threads where the process
// may raise a thread.
#include <chrono>
#include <functional>
#include <thread>

// False when no thread can be made. The name is the thread's (at most 15 characters).
bool StartChannelWorker(std::thread& thread, const char* name, std::function<void()> body);
// Waits for the worker unless it is the calling thread itself (which then detaches it).
void JoinChannelWorker(std::thread& thread);
// The workers' polling period, for the states that wait out a time.
constexpr std::chrono::milliseconds kChannelWorkerPoll{10};
void ChannelWorkerPause();
