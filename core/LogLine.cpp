#include "core/LogLine.h"

namespace quv {

void logLine(osg::NotifySeverity severity, const std::string& line)
{
    if (!osg::isNotifyEnabled(severity))
        return;
    if (osg::NotifyHandler* handler = osg::getNotifyHandler())
        handler->notify(severity, (line + "\n").c_str());
}

} // namespace quv
