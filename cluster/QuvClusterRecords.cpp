#include "cluster/QuvClusterRecords.h"

#include <cstdint>
#include <cstring>

namespace QuvClusterRecords {

namespace {

QuvCommandRecord record(int command, int param1, int param2)
{
    QuvCommandRecord r;
    r.command = command;
    r.param1 = param1;
    r.param2 = param2;
    return r;
}

// A double's low and high 32 bits in two floats, so that the two floats'
// bytes in order are the double's.
void splitDouble(double value, float& low, float& high)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::uint32_t halves[2] = {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
    std::memcpy(&low, &halves[0], sizeof low);
    std::memcpy(&high, &halves[1], sizeof high);
}

double joinDouble(float low, float high)
{
    std::uint32_t halves[2];
    std::memcpy(&halves[0], &low, sizeof low);
    std::memcpy(&halves[1], &high, sizeof high);
    std::uint64_t bits = (std::uint64_t(halves[1]) << 32) | halves[0];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

QuvCommandRecord quit() { return record(COMMAND_QUIT, 0, 0); }

QuvCommandRecord desktopCompositionOff() { return record(COMMAND_MASTER_MESSAGE, 1, 0); }

QuvCommandRecord endOfFrame(int frame, int recordsSent) { return record(COMMAND_END_OF_FRAME, frame, recordsSent); }

QuvCommandRecord displayReport(int what, int value) { return record(COMMAND_DISPLAY_REPORT, what, value); }

QuvCommandRecord beginFrame(double timeStamp, double elapsed)
{
    QuvCommandRecord r = record(COMMAND_FRAME, 0, 0);
    splitDouble(timeStamp, r.x, r.y);
    splitDouble(elapsed, r.z, r.q);
    return r;
}

QuvCommandRecord coreUpdate() { return record(COMMAND_FRAME, 1, 0); }

void frameTimes(const QuvCommandRecord& record, double& timeStamp, double& elapsed)
{
    timeStamp = joinDouble(record.x, record.y);
    elapsed = joinDouble(record.z, record.q);
}

} // namespace QuvClusterRecords
