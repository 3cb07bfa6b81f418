#pragma once
// The command records the cluster makes itself (as opposed to the script's
// commands it forwards): quit, desktop composition, end of frame, the
// display reports and the begin-frame and update of synchronised clients.

#include "bridge/CommandRecord.h"

namespace QuvClusterRecords {

enum Command
{
    COMMAND_QUIT = 63,
    COMMAND_MASTER_MESSAGE = 92,
    COMMAND_END_OF_FRAME = 326,
    COMMAND_DISPLAY_REPORT = 333,
    COMMAND_FRAME = 340,
};

// 63: quit.
QuvCommandRecord quit();
// 92 with param1 1: desktop composition off.
QuvCommandRecord desktopCompositionOff();
// 326: the end of the frame and the count of records sent since the last one.
QuvCommandRecord endOfFrame(int frame, int recordsSent);
// 333: the display's frame rate (8) or draw mode (9).
QuvCommandRecord displayReport(int what, int value);
// 340 with param1 0: begin the frame with the time stamp and the elapsed time.
QuvCommandRecord beginFrame(double timeStamp, double elapsed);
// 340 with param1 1: the core's update.
QuvCommandRecord coreUpdate();

// The two doubles a begin-frame record carries in the bytes of x, y and z, q.
void frameTimes(const QuvCommandRecord& record, double& timeStamp, double& elapsed);

} // namespace QuvClusterRecords
