#include "events/links/QuvRemovalMark.h"

#include <set>

namespace {

// Never destroyed, so that removals during the teardown of statics still find it.
std::set<const quv::Object*>& marked()
{
    static auto* objects = new std::set<const quv::Object*>;
    return *objects;
}

} // namespace

QuvRemovalMark::QuvRemovalMark(const quv::Object* object)
    : _object(object), _owns(marked().insert(object).second)
{
}

QuvRemovalMark::~QuvRemovalMark()
{
    if (_owns)
        marked().erase(_object);
}

bool QuvRemovalMark::isMarked(const quv::Object* object)
{
    return marked().count(object) != 0;
}
