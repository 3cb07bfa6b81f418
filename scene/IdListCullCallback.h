#pragma once
// IdListCullCallback: what the window and render-node cull callbacks share: a
// mode and a list of ids that decide whether a node is drawn for a window or
// render node, and a process-wide registry of every callback of the class
// (copies made through clone included, from construction to destruction),
// so that an id whose object is removed leaves every list and a later object
// reusing the id is not affected. Main thread only.

#include <osg/NodeCallback>

#include <set>

template <class Derived>
class IdListCullCallback : public osg::NodeCallback
{
public:
    // Modes; any other value restricts nothing.
    static constexpr int ALL_BUT_LISTED = 1;
    static constexpr int ONLY_LISTED = 2;

    IdListCullCallback() { registry().insert(this); }
    // Copies the mode and the list; registered too.
    IdListCullCallback(const IdListCullCallback& other, const osg::CopyOp& copyop)
        : osg::Object(other, copyop), osg::Callback(other, copyop), osg::NodeCallback(other, copyop),
          mode(other.mode), ids(other.ids)
    {
        registry().insert(this);
    }

    // Erases the id from the list of every registered callback of the class.
    static void forget(int id)
    {
        for (IdListCullCallback* callback : registry())
            callback->ids.erase(id);
    }

    // Whether the mode lets the node be drawn for the id.
    bool passes(int id) const
    {
        const bool listed = ids.count(id) != 0;
        return !((mode == ONLY_LISTED && !listed) || (mode == ALL_BUT_LISTED && listed));
    }

    int mode = 0;
    std::set<int> ids;

protected:
    ~IdListCullCallback() override { registry().erase(this); }

private:
    static std::set<IdListCullCallback*>& registry()
    {
        static std::set<IdListCullCallback*> callbacks;
        return callbacks;
    }
};
