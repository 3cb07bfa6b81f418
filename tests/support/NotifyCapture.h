#pragma once
// Captures what the engine writes to OpenSceneGraph's notification streams, so
// that tests compare log lines exactly. Install one for the scope of a test;
// the previous handler and notify level come back when it is destroyed.

#include <osg/Notify>
#include <osg/ref_ptr>

#include <mutex>
#include <string>
#include <vector>

namespace quvtest {

class NotifyCapture
{
public:
    // Captures every message at or below the given notify level.
    explicit NotifyCapture(osg::NotifySeverity level = osg::DEBUG_FP);
    ~NotifyCapture();
    NotifyCapture(const NotifyCapture&) = delete;
    NotifyCapture& operator=(const NotifyCapture&) = delete;

    // Every complete line so far (without the line end), in order.
    std::vector<std::string> lines() const;
    // The text written so far, exactly as written.
    std::string text() const;
    // True when some line equals the text exactly.
    bool hasLine(const std::string& line) const;
    // Number of lines equal to the text.
    int countLine(const std::string& line) const;
    // Forgets what was captured.
    void clear();

private:
    class Handler;
    osg::ref_ptr<Handler> _handler;
    osg::ref_ptr<osg::NotifyHandler> _previous;
    osg::NotifySeverity _previousLevel;
};

} // namespace quvtest
