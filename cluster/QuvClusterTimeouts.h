#pragma once
// QuvClusterTimeouts: the connect, frame and sync time-outs of a master or a
// client: the configuration's, each overridden by its option
// ("quv.cluster.connect_timeout", "quv.cluster.frame_timeout",
// "quv.cluster.sync_timeout") when set.

#include "cluster/QuvSharedBlockRecord.h"

struct QuvClusterTimeouts
{
    unsigned connect = 0; // milliseconds
    unsigned frame = 0;
    unsigned sync = 0;

    // The record's time-outs with the options applied.
    static QuvClusterTimeouts fromOptions(const QuvSharedBlockRecord& record);
    // Logs them (LOG_INFO) under "** INFO: Cluster <role> timeout values:".
    void print(const char* role) const;
};
