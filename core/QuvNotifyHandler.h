#pragma once
// QuvNotifyHandler: where the engine's log lines go by default. Errors and
// warnings go to the standard error stream, everything else to standard
// output, each message flushed at once so that lines of two streams keep their
// order in a terminal. Tests replace it to capture the exact text.
//
// A thread may quiet itself for a while (QuietScope): its messages below
// FATAL are dropped, while other threads keep logging. The process-wide notify
// level is never touched for this, since it would silence every thread.

#include <osg/Notify>

class QuvNotifyHandler : public osg::NotifyHandler
{
public:
    // While one lives on a thread, that thread's messages less severe than
    // FATAL are dropped by the handler. Scopes nest.
    class QuietScope
    {
    public:
        QuietScope();
        ~QuietScope();
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;
    };

    // True when a QuietScope lives on the calling thread and the severity is
    // below FATAL.
    static bool isQuieted(osg::NotifySeverity severity);

    // Drops quieted messages, writes the others.
    void notify(osg::NotifySeverity severity, const char* message) override;

    // Installs a QuvNotifyHandler unless a handler other than the library's
    // default one is already installed (a host or a test chose its own).
    static void installDefault();

protected:
    // Writes one message that passed the quiet check.
    virtual void write(osg::NotifySeverity severity, const char* message);
};
