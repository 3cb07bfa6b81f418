#pragma once
// QuvIDTable<T>: the id table of one object family. A vector of counted
// pointers indexed by id, plus the ids freed so far in the order they were
// freed. Adding reuses the oldest freed id, else appends; removing frees the
// id and releases the table's reference. A slot is null while its id is free
// or reserved. An id is valid when it is below the size and its slot is filled.
//
// T is an engine object (quv::Referenced) or a scene-graph object
// (osg::Referenced): osg::ref_ptr counts both. Main thread only.

#include "core/Object.h"

#include <osg/ref_ptr>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <type_traits>
#include <vector>

namespace quvidtable {
// Tells the installed cluster handler that an object was entered.
void reportAdded(int id, int objectType);
// Tells the installed cluster handler that an object left its table.
void reportRemoved(int id, int objectType);
} // namespace quvidtable

template <class T>
class QuvIDTable
{
public:
    // Stores the object under the oldest freed id, else appends it; returns the id.
    int add(T* object)
    {
        if (!_free.empty())
        {
            int id = _free.front();
            _free.pop_front();
            if (_slots[id].get() != object)
                _slots[id] = object;
            return id;
        }
        _slots.emplace_back(object);
        return static_cast<int>(_slots.size()) - 1;
    }

    // add, then SetID with the new id, then tells the cluster handler; returns the id.
    int addObject(T* object)
    {
        static_assert(std::is_base_of_v<quv::Object, T>, "addObject needs a quv::Object");
        int id = add(object);
        object->SetID(id);
        quvidtable::reportAdded(id, object->GetObjectType());
        return id;
    }

    // Frees the id and releases the object; false when the id is out of range or already free.
    bool remove(int id)
    {
        if (id < 0 || id >= size() || isFree(id))
            return false;
        _free.push_back(id);
        osg::ref_ptr<T> released;
        released.swap(_slots[id]);
        return true;
    }

    // Keeps an id from being handed out by add. A free id inside the table
    // leaves the free list; an id past the end grows the table to id + 1, the
    // new ids below it joining the free list in ascending order. The reserved
    // id itself is neither used nor free. A used id is left alone.
    void reserveID(int id)
    {
        if (id < 0)
            return;
        if (id < size())
        {
            auto it = std::find(_free.begin(), _free.end(), id);
            if (it != _free.end())
            {
                _free.erase(it);
                _slots[id] = nullptr;
            }
            return;
        }
        for (int fresh = size(); fresh < id; ++fresh)
            _free.push_back(fresh);
        _slots.resize(static_cast<std::size_t>(id) + 1);
    }

    // The object under the id, or null when the id is not valid.
    T* get(int id) const { return valid(id) ? _slots[id].get() : nullptr; }
    // True when the id is below the size and its slot is filled.
    bool valid(int id) const { return id >= 0 && id < size() && _slots[id].valid(); }
    // Number of slots (filled, free and reserved).
    int size() const { return static_cast<int>(_slots.size()); }
    // True when the id is on the free list.
    bool isFree(int id) const { return std::find(_free.begin(), _free.end(), id) != _free.end(); }
    // The freed ids, oldest first.
    const std::deque<int>& freeIDs() const { return _free; }

    // Appends the filled ids in ascending order.
    template <class Container>
    void appendIDs(Container& out) const
    {
        for (int id = 0; id < size(); ++id)
            if (_slots[id].valid())
                out.push_back(id);
    }

    // Calls f(id, object) for every filled slot in ascending id order. f may
    // remove entries; slots are re-read at each step.
    template <class F>
    void forEach(F&& f) const
    {
        for (int id = 0; id < size(); ++id)
            if (T* object = _slots[id].get())
                f(id, object);
    }

    // Releases every object and forgets every id.
    void clear()
    {
        std::vector<osg::ref_ptr<T>> released;
        released.swap(_slots);
        _free.clear();
    }

private:
    std::vector<osg::ref_ptr<T>> _slots;
    std::deque<int> _free;
};

// The same table for scene-graph objects; the name keeps the two families apart.
template <class T>
using QuvRefIDTable = QuvIDTable<T>;
