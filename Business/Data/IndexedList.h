#pragma once
// A list that keeps its records in the order they first arrived and finds the first record
// of a key without a scan: an open-addressing table of positions beside the vector, with
// each record's key hash kept so that growing the table reads no record. The table is
// rebuilt after removals, which only operator edits make.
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

    // Room for count more records without growing.
    void Reserve(size_t count) {
        items_.reserve(items_.size() + count);
        hashes_.reserve(items_.size() + count);
        if (TableSizeFor(items_.size() + count) > slots_.size()) Rebuild(items_.size() + count);
    }

    // The first record of key in arrival order, or null.
    Record* Find(const RecordKey& key) {
        const size_t slot = SlotOf(key, HashOf(key));
        if (slot == kNoSlot || slots_[slot] == 0) return nullptr;
        return &items_[slots_[slot] - 1];
    }

    // The first record with record's key, or null.
    Record* FindKeyOf(const Record& record) { return Find(keyOf_(record)); }

    // Appends even when the key is cached; the earlier record stays the one found.
    void Append(Record record) {
        const uint64_t hash = HashOf(keyOf_(record));
        Push(std::move(record), hash, kNoSlot);
    }

    // The cached record with record's key and false, or the appended copy and true.
    std::pair<Record*, bool> Insert(const Record& record) {
        const RecordKey key = keyOf_(record);
        const uint64_t hash = HashOf(key);
        const size_t slot = SlotOf(key, hash);
        if (slot != kNoSlot && slots_[slot] != 0) return {&items_[slots_[slot] - 1], false};
        Push(record, hash, slot);
        return {&items_.back(), true};
    }

    // Removes the first record of key; false when there is none.
    bool RemoveFirst(const RecordKey& key) {
        Record* found = Find(key);
        if (found == nullptr) return false;
        const size_t position = found - items_.data();
        items_.erase(items_.begin() + position);
        hashes_.erase(hashes_.begin() + position);
        Rebuild(items_.size());
        return true;
    }

    // Removes every record for which remove(record) is true; the count removed.
    template <class Predicate>
    size_t RemoveIf(Predicate remove) {
        size_t kept = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (remove(items_[i])) continue;
            if (kept != i) {
                items_[kept] = std::move(items_[i]);
                hashes_[kept] = hashes_[i];
            }
            ++kept;
        }
        const size_t removed = items_.size() - kept;
        if (removed == 0) return 0;
        items_.erase(items_.begin() + kept, items_.end());
        hashes_.resize(kept);
        Rebuild(kept);
        return removed;
    }

    void Clear() {
        items_.clear();
        hashes_.clear();
        slots_.clear();
    }

private:
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    // emptySlot: where the key was found missing, or kNoSlot to look it up.
    void Push(Record record, uint64_t hash, size_t emptySlot) {
        items_.push_back(std::move(record));
        hashes_.push_back(hash);
        if (TableSizeFor(items_.size()) > slots_.size()) {
            Rebuild(items_.size());
            return;
        }
        const size_t slot =
            emptySlot != kNoSlot ? emptySlot : SlotOf(keyOf_(items_.back()), hash);
        if (slots_[slot] == 0) slots_[slot] = static_cast<uint32_t>(items_.size());
    }

    // At most half the slots in use, so probes stay short.
    static size_t TableSizeFor(size_t count) {
        size_t size = 16;
        while (size < (count + 1) * 2) size *= 2;
        return size;
    }

    // The slot holding key's first position, or the empty slot where it would go.
    size_t SlotOf(const RecordKey& key, uint64_t hash) const {
        if (slots_.empty()) return kNoSlot;
        const size_t mask = slots_.size() - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const uint32_t position = slots_[slot];
            if (position == 0) return slot;
            if (hashes_[position - 1] == hash && keyOf_(items_[position - 1]) == key) return slot;
        }
    }

    // The first record of a key wins its slot.
    void Rebuild(size_t count) {
        slots_.assign(TableSizeFor(count), 0);
        const size_t mask = slots_.size() - 1;
        for (size_t i = 0; i < items_.size(); ++i) {
            size_t slot = hashes_[i] & mask;
            for (;; slot = (slot + 1) & mask) {
                const uint32_t position = slots_[slot];
                if (position == 0) {
                    slots_[slot] = static_cast<uint32_t>(i + 1);
                    break;
                }
                if (hashes_[position - 1] == hashes_[i] &&
                    keyOf_(items_[position - 1]) == keyOf_(items_[i]))
                    break;
            }
        }
    }

    KeyOf keyOf_;
    std::vector<Record> items_;
    std::vector<uint64_t> hashes_;  // hashes_[i] is the key hash of items_[i]
    std::vector<uint32_t> slots_;   // position + 1 of a key's first record; 0 empty
};
