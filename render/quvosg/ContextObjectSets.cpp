#include "render/quvosg/ContextObjectSets.h"

#include <osg/ContextData>
#include <osg/GLObjects>

namespace quvosg {

ContextObjectSets::ContextObjectSets(unsigned contextID) : _contextID(contextID)
{
    // The data's own count, not the library's incrementContextIDUsageCount,
    // which prints a notice on every call.
    if (osg::ContextData* data = osg::getContextData(_contextID))
    {
        data->incrementUsageCount();
        _held = true;
    }
}

ContextObjectSets::~ContextObjectSets()
{
    if (!_held)
        return;
    osg::discardAllGLObjects(_contextID);
    osg::ContextData::decrementContextIDUsageCount(_contextID);
}

void ContextObjectSets::releaseAll(bool contextCurrent)
{
    if (!_held)
        return;
    if (!contextCurrent)
    {
        osg::discardAllGLObjects(_contextID);
        return;
    }
    osg::deleteAllGLObjects(_contextID);
    // Program, shader and display-list names only queue for deletion.
    osg::flushAllDeletedGLObjects(_contextID);
}

} // namespace quvosg
