#pragma once
// Listeners that copy what they are told, for the tests to compare after the fact.
#include <mutex>
#include <string>
#include <vector>

#include "Business/IBusiness.h"

// One event as a listener sees it: the item pointers read as id texts (every record raised
// starts with its id; member events point to the camera id).
struct SeenEvent {
    int type;
    int operation;
    std::vector<std::string> items;
    std::string extra;

    bool operator==(const SeenEvent& o) const {
        return type == o.type && operation == o.operation && items == o.items && extra == o.extra;
    }
};

inline std::ostream& operator<<(std::ostream& out, const SeenEvent& e) {
    out << "{" << e.type << "," << e.operation << ",[";
    for (const std::string& item : e.items) out << item << ";";
    return out << "]," << e.extra << "}";
}

class RecordingDataListener : public IDataUpdateListener {
public:
    RecordingDataListener(long key, std::vector<int> types, long answer = 0) : answer_(answer) {
        Key = key;
        for (int type : types) AddUpdateType(type);
    }

    long OnDataUpdate(UpdateDataType* event) override {
        SeenEvent seen{event->DataType, event->Operation, {}, {}};
        for (void* item : event->Items) seen.items.emplace_back(static_cast<const char*>(item));
        if (event->Extra != nullptr) seen.extra = static_cast<const char*>(event->Extra);
        {
            std::lock_guard<std::mutex> guard(lock_);
            events_.push_back(seen);
        }
        return answer_;
    }

    std::vector<SeenEvent> Events() {
        std::lock_guard<std::mutex> guard(lock_);
        return events_;
    }

private:
    const long answer_;
    std::mutex lock_;
    std::vector<SeenEvent> events_;  // guarded by lock_
};
