#include "render/quvosg/ContextObjectSets.h"

#include <osg/ContextData>
#include <osg/GLObjects>

namespace quvosg {

ContextObjectSets::ContextObjectSets(unsigned contextID) : _contextID(contextID)
{
    osg::ContextData::incrementContextIDUsageCount(_contextID);
}

ContextObjectSets::~ContextObjectSets()
{
    osg::discardAllGLObjects(_contextID);
    osg::ContextData::decrementContextIDUsageCount(_contextID);
}

void ContextObjectSets::releaseAll(bool contextCurrent)
{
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
