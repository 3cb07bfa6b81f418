#pragma once
// One log line from any thread. OpenSceneGraph's notify streams are shared by
// all threads and not safe to write from two at once, so threads other than
// the main thread hand their lines whole to the notify handler instead.

#include <osg/Notify>

#include <string>

namespace quv {

// Writes the line (a line end is added) at the severity when that severity is
// enabled; nothing without a notify handler.
void logLine(osg::NotifySeverity severity, const std::string& line);

// An error line: at osg::FATAL, which the engine's logs always show.
inline void logError(const std::string& line) { logLine(osg::FATAL, line); }

} // namespace quv
