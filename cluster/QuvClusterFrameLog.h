#pragma once
// QuvClusterFrameLog: a diagnostic of the cluster's lockstep. With the option
// "quv.cluster.frame_log" set to a path ("%p" becomes the process id), every
// process of a cluster writes one line at each frame barrier, before it
// waits: the frame number, the frame's time stamp, then every node id in
// ascending order with its world matrix. The first line names the role, the
// client index and the process id. Clients run no script, so nothing else
// shows what they drew.

#include <cstdio>
#include <string>

class QuvClusterFrameLog
{
public:
    // Opens the log of the option, if set; `role` is "master" or "client".
    void open(const char* role, int clientIndex);
    // Closes the log.
    void close();
    // Writes the line of the current frame; nothing when no log is open.
    void writeFrame();

private:
    std::FILE* _file = nullptr;
};
