#pragma once
// A list that keeps its records in the order they first arrived and finds the first record
// of a key without a scan: an open-addressing table of positions beside the vector. The
// table is rebuilt after removals, which only operator edits make.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Business/Data/RecordKey.h"

template <class Record>
class IndexedList {
public:
    using KeyOf = RecordKey (*)(const Record&);

    explicit IndexedList(KeyOf keyOf) : keyOf_(keyOf) {}

    const std::vector<Record>& Items() const { return items_; }
    size_t Size() const { return items_.size(); }

    // The first record of key in arrival order, or null.
    Record* Find(const RecordKey& key) {
        const size_t slot = SlotOf(key);
        if (slot == kNoSlot || slots_[slot] == 0) return nullptr;
        return &items_[slots_[slot] - 1];
    }

    // The first record with record's key, or null.
    Record* FindKeyOf(const Record& record) { return Find(keyOf_(record)); }

    void Append(Record record) {
        items_.push_back(std::move(record));
        if ((items_.size() + 1) * 2 > slots_.size()) {
            Rebuild();
            return;
        }
        const size_t slot = SlotOf(keyOf_(items_.back()));
        if (slots_[slot] == 0) slots_[slot] = static_cast<uint32_t>(items_.size());
    }

    // Removes the first record of key; false when there is none.
    bool RemoveFirst(const RecordKey& key) {
        Record* found = Find(key);
        if (found == nullptr) return false;
        items_.erase(items_.begin() + (found - items_.data()));
        Rebuild();
        return true;
    }

    // Removes every record for which remove(record) is true; the count removed.
    template <class Predicate>
    size_t RemoveIf(Predicate remove) {
        size_t kept = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (remove(items_[i])) continue;
            if (kept != i) items_[kept] = std::move(items_[i]);
            ++kept;
        }
        const size_t removed = items_.size() - kept;
        if (removed == 0) return 0;
        items_.erase(items_.begin() + kept, items_.end());
        Rebuild();
        return removed;
    }

    void Clear() {
        items_.clear();
        slots_.clear();
    }

private:
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    // The slot holding key's position, or the empty slot where it would go.
    size_t SlotOf(const RecordKey& key) const {
        if (slots_.empty()) return kNoSlot;
        const size_t mask = slots_.size() - 1;
        for (size_t slot = HashOf(key) & mask;; slot = (slot + 1) & mask) {
            const uint32_t position = slots_[slot];
            if (position == 0 || keyOf_(items_[position - 1]) == key) return slot;
        }
    }

    // At most half the slots in use, so probes stay short; the first record of a key wins.
    void Rebuild() {
        size_t size = 16;
        while (size < (items_.size() + 1) * 2) size *= 2;
        slots_.assign(size, 0);
        for (size_t i = 0; i < items_.size(); ++i) {
            const size_t slot = SlotOf(keyOf_(items_[i]));
            if (slots_[slot] == 0) slots_[slot] = static_cast<uint32_t>(i + 1);
        }
    }

    KeyOf keyOf_;
    std::vector<Record> items_;
    std::vector<uint32_t> slots_;  // position + 1 of a key's first record; 0 empty
};
