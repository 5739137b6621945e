#pragma once
// A list field of the player state. It is a vector to the game; beside its items it keeps
// what the save file said of the runtime's list it was read from (null or not, the length
// of its item array, its change count, which empty array it shared), so that writing a
// state that was only read gives back the file it came from.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Nabtopia::Game {

struct StoredShape {
    bool read = false;        // the list came from a file
    bool null = false;        // the file held null in its place
    int32_t capacity = 0;     // length of its item array
    int32_t version = 0;      // the runtime's change count
    int32_t size = 0;         // its length when read
    uint32_t emptyArray = 0;  // which empty item array it held (0: the runtime's own)
};

template <class T>
class StoredList : public std::vector<T> {
public:
    using Base = std::vector<T>;
    using Base::Base;
    using Base::operator=;
    StoredList(const Base& items) : Base(items) {}
    StoredList(Base&& items) : Base(std::move(items)) {}

    // The items are the value; the shape only says how the file held them.
    bool operator==(const StoredList& other) const { return static_cast<const Base&>(*this) == static_cast<const Base&>(other); }

    // What the runtime would hold now, had the game made the same changes to the list it
    // read: a list grows by doubling from 4, and counts one change per item added. A list
    // that got shorter counts as cleared and filled again.
    int32_t Capacity() const {
        const auto n = static_cast<int32_t>(this->size());
        int32_t capacity = stored.read ? stored.capacity : 0;
        if (n > capacity) {
            capacity = capacity == 0 ? 4 : capacity;
            while (capacity < n) capacity *= 2;
        }
        return capacity;
    }
    int32_t Version() const {
        const auto n = static_cast<int32_t>(this->size());
        if (!stored.read) return n;
        if (n >= stored.size) return stored.version + (n - stored.size);
        return stored.version + 1 + n;
    }
    // Still the null it was read as.
    bool WrittenAsNull() const { return stored.null && this->empty(); }

    // Item i of what the array held past the list's end sits at stored.size + i; the
    // runtime leaves old values there when a list of plain values is cleared.
    std::optional<T> UnusedSlot(size_t slot) const {
        const size_t from = static_cast<size_t>(stored.size);
        if (!stored.read || slot < from || slot - from >= unused.size()) return std::nullopt;
        return unused[slot - from];
    }

    StoredShape stored;
    std::vector<T> unused;
};

// A fixed-length array of the file (a machine's three missions). Only whether the file
// held null is kept; a fresh one is null, as the runtime's field starts.
template <class T>
class StoredArray : public StoredList<T> {
public:
    using StoredList<T>::StoredList;
    using StoredList<T>::operator=;

    bool WrittenAsNull() const { return this->empty() && (!this->stored.read || this->stored.null); }
};

}  // namespace Nabtopia::Game
