#include "core/QuvNotifyHandler.h"

#include <cstdio>

void QuvNotifyHandler::notify(osg::NotifySeverity severity, const char* message)
{
    FILE* stream = severity <= osg::WARN ? stderr : stdout;
    std::fputs(message, stream);
    std::fflush(stream);
}

void QuvNotifyHandler::installDefault()
{
    osg::NotifyHandler* current = osg::getNotifyHandler();
    if (current && !dynamic_cast<osg::StandardNotifyHandler*>(current))
        return;
    osg::setNotifyHandler(new QuvNotifyHandler);
}
