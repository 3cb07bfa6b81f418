#include "cluster/QuvClusterResourceRequests.h"

#include "cluster/QuvClusterJson.h"
#include "cluster/QuvClusterResourceList.h"
#include "core/LogLine.h"
#include "platform/fs/FolderHandle.h"

#include <cstring>
#include <fstream>
#include <memory>

void QuvClusterResourceRequests::begin(const std::vector<std::string>& listedPaths)
{
    clear();
    _listed = std::set<std::string>(listedPaths.begin(), listedPaths.end());
}

void QuvClusterResourceRequests::clear()
{
    _requests.clear();
    _requesting = 0;
}

void QuvClusterResourceRequests::record(std::uint64_t clientBit, const char* payload, std::size_t payloadSize)
{
    _requesting |= clientBit;
    Json::Value root;
    if (!QuvClusterJson::parseObject(payload, payloadSize, root))
        return;
    const Json::Value& files = root["files"];
    if (!files.isArray())
        return;
    for (const Json::Value& file : files)
    {
        if (!file.isString())
            continue;
        const std::string path = file.asString();
        // Only what this master listed may leave it: a request names a path,
        // and a path of the client's choosing could name any file.
        if (_listed.count(path) == 0)
        {
            quv::logLine(osg::WARN, "** WARNING: Ignoring resource request for '" + path + "'");
            continue;
        }
        _requests[path] |= clientBit;
    }
}

void QuvClusterResourceRequests::sendFile(const std::string& fullPath, const std::string& relativePath,
                                          std::uint64_t mask, const Sender& send)
{
    quv::logLine(osg::NOTICE, "** NOTIFY: Syncing resource: '" + relativePath + "'");
    std::ifstream file(fullPath, std::ios::binary);
    if (!file)
        return;
    QuvCommandRecord record;
    record.command = COMMAND;
    record.param1 = FILE;
    record.param2 = FILE_OPEN;
    record.message = relativePath.c_str();
    record.messageSize = static_cast<std::int32_t>(relativePath.size());
    send(record, mask);

    std::vector<char> chunk(CHUNK + 1);
    record.param2 = FILE_DATA;
    for (;;)
    {
        file.read(chunk.data(), CHUNK);
        std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        chunk[static_cast<std::size_t>(got)] = '\0';
        record.message = chunk.data();
        record.messageSize = static_cast<std::int32_t>(got);
        send(record, mask);
    }
    file.close();

    std::uint64_t time = 0;
    quv::platform::FileStamp stamp;
    if (quv::platform::fileStampAt(fullPath, stamp))
        time = QuvClusterResourceList::fileTime(stamp.seconds, stamp.nanoseconds);
    const std::uint32_t low = static_cast<std::uint32_t>(time);
    const std::uint32_t high = static_cast<std::uint32_t>(time >> 32);
    record = QuvCommandRecord();
    record.command = COMMAND;
    record.param1 = FILE;
    record.param2 = FILE_CLOSE;
    std::memcpy(&record.x, &low, sizeof low);
    std::memcpy(&record.y, &high, sizeof high);
    send(record, mask);
}
