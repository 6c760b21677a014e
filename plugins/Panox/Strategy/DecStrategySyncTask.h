#pragma once
// The task that hands the platform's run-state notices to the strategy tree: the business
// library's notification thread queues them, the task's one thread hands each, in arrival
// order, to the handler the tree gave at start (which posts it to the GUI thread). One per
// process; stopped when the tree's window goes and started again with the next one.
#include <functional>
#include <memory>
#include <vector>

#include "Common/Domain/WallRecords.h"

namespace DECSTRATEGYSYNC {

class DecStrategySyncTask {
public:
    using Handler = std::function<void(const KvDOMAIN::DecStrategySyncInfo&)>;

    static DecStrategySyncTask& GetInstance();

    DecStrategySyncTask();
    ~DecStrategySyncTask();
    DecStrategySyncTask(const DecStrategySyncTask&) = delete;
    DecStrategySyncTask& operator=(const DecStrategySyncTask&) = delete;

    // Opens the queue and starts the thread; -1 when it runs already or cannot start.
    int Start(Handler handler);
    // Closes the queue, waits for the thread and drops what was still queued.
    void Stop();
    bool IsRunning() const;
    // Queues a whole copy of every notice of the list, in order, waiting while the queue is
    // full; false (and nothing more queued) once the queue refuses one.
    bool Put(const std::vector<KvDOMAIN::DecStrategySyncInfo>& notices);

private:
    class Task;
    std::unique_ptr<Task> task_;
};

}  // namespace DECSTRATEGYSYNC
