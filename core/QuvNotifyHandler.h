#pragma once
// QuvNotifyHandler: where the engine's log lines go by default. Errors and
// warnings go to the standard error stream, everything else to standard
// output, each message flushed at once so that lines of two streams keep their
// order in a terminal. Tests replace it to capture the exact text.

#include <osg/Notify>

class QuvNotifyHandler : public osg::NotifyHandler
{
public:
    void notify(osg::NotifySeverity severity, const char* message) override;

    // Installs a QuvNotifyHandler unless a handler other than the library's
    // default one is already installed (a host or a test chose its own).
    static void installDefault();
};
