#pragma once
// The worker thread of a channel: started at the highest priority the process may give.
#include <functional>
#include <thread>

// False when no thread can be made.
bool StartChannelWorker(std::thread& thread, std::function<void()> body);
// Waits for the worker unless it is the calling thread itself (which then detaches it).
void JoinChannelWorker(std::thread& thread);
// The workers' polling period.
void ChannelWorkerPause();
