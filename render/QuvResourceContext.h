#pragma once
// QuvResourceContext: a set of engine objects switched on and off together
// (object type 17).
// Stand-in: only the member set exists yet.

#include "core/Object.h"

#include <osg/ref_ptr>

#include <set>

class QuvResourceContext : public quv::Object
{
public:
    int GetObjectType() const override { return 17; }
    // Adds the object to the set (one reference).
    void addResource(quv::Object* object) { _members.insert(object); }
    // Removes the object; false when it was not a member.
    bool removeResource(quv::Object* object) { return _members.erase(object) != 0; }
    // Number of members.
    std::size_t getResourceCount() const { return _members.size(); }

private:
    std::set<osg::ref_ptr<quv::Object>> _members;
};
