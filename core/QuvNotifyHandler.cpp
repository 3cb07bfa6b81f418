#include "core/QuvNotifyHandler.h"

#include <cstdio>

namespace {
thread_local int quietDepth = 0;
} // namespace

QuvNotifyHandler::QuietScope::QuietScope() { ++quietDepth; }

QuvNotifyHandler::QuietScope::~QuietScope() { --quietDepth; }

bool QuvNotifyHandler::isQuieted(osg::NotifySeverity severity) { return quietDepth > 0 && severity > osg::FATAL; }

void QuvNotifyHandler::notify(osg::NotifySeverity severity, const char* message)
{
    if (!isQuieted(severity))
        write(severity, message);
}

void QuvNotifyHandler::write(osg::NotifySeverity severity, const char* message)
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
