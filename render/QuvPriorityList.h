#pragma once
// QuvPriorityList<T>: an ordered list of (counted object, priority) whose
// priorities never decrease along the list. A context keeps one for the
// window draw order and one for the link order.
//
// add places the entry after every entry of equal priority, or, given a
// reference object, before that object's entry of equal priority. An object
// may be held more than once; remove unlinks every entry holding it.

#include <osg/ref_ptr>

#include <list>

template <class T>
class QuvPriorityList
{
public:
    struct Entry
    {
        osg::ref_ptr<T> object;
        int priority;
    };
    using Entries = std::list<Entry>;

    virtual ~QuvPriorityList() = default;

    // Inserts before the first entry e with e.priority > priority, or (with a
    // reference object) e.priority == priority and e.object == reference; at
    // the end when none qualifies. The entry takes a reference.
    void add(T* object, int priority, const T* reference = nullptr)
    {
        auto it = _entries.begin();
        for (; it != _entries.end(); ++it)
        {
            if (it->priority > priority)
                break;
            if (reference && it->priority == priority && it->object.get() == reference)
                break;
        }
        _entries.insert(it, Entry{object, priority});
    }

    // Unlinks every entry holding the object and releases its references.
    void remove(const T* object)
    {
        _entries.remove_if([object](const Entry& e) { return e.object.get() == object; });
    }

    // True when some entry holds the object.
    bool contains(const T* object) const
    {
        for (const Entry& e : _entries)
            if (e.object.get() == object)
                return true;
        return false;
    }

    // Releases every entry.
    void clear() { _entries.clear(); }
    // Number of entries.
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    // The entries in order (for walking; do not add or remove while walking).
    const Entries& entries() const { return _entries; }
    typename Entries::const_iterator begin() const { return _entries.begin(); }
    typename Entries::const_iterator end() const { return _entries.end(); }

private:
    Entries _entries;
};
