#include "cluster/QuvClusterTimeouts.h"

#include "core/LogLine.h"
#include "core/Quv.h"

#include <string>

namespace {

unsigned option(const char* name, std::uint32_t configured)
{
    int value = Quv::instance()->Option_GetInt(name, static_cast<int>(configured));
    return value < 0 ? configured : static_cast<unsigned>(value);
}

} // namespace

QuvClusterTimeouts QuvClusterTimeouts::fromOptions(const QuvSharedBlockRecord& record)
{
    QuvClusterTimeouts timeouts;
    timeouts.connect = option("quv.cluster.connect_timeout", record.connectTimeout);
    timeouts.frame = option("quv.cluster.frame_timeout", record.frameTimeout);
    timeouts.sync = option("quv.cluster.sync_timeout", record.syncTimeout);
    return timeouts;
}

void QuvClusterTimeouts::print(const char* role) const
{
    quv::logLine(osg::INFO, std::string("** INFO: Cluster ") + role + " timeout values:");
    quv::logLine(osg::INFO, "         connect - " + std::to_string(connect));
    quv::logLine(osg::INFO, "         frame - " + std::to_string(frame));
    quv::logLine(osg::INFO, "         sync - " + std::to_string(sync));
}
