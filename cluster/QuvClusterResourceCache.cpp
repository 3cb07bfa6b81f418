#include "cluster/QuvClusterResourceCache.h"

#include "cluster/QuvClusterJson.h"
#include "cluster/QuvClusterResourceList.h"
#include "cluster/QuvClusterResourcePaths.h"
#include "core/LogLine.h"
#include "platform/fs/FolderHandle.h"
#include "platform/net/Net.h"

#include <algorithm>

namespace {

const unsigned PRIVATE_FOLDER = 0700;
// The listed times are compared in steps of 10 ms (file-time units of 100 ns).
const std::uint64_t TIME_STEP = 100000;

std::string requestText(const std::vector<std::string>& paths)
{
    Json::Value root(Json::objectValue);
    Json::Value& files = root["files"] = Json::Value(Json::arrayValue);
    for (const std::string& path : paths)
        files.append(path);
    return QuvClusterJson::styled(root);
}

std::string printable(const char* text, std::size_t size)
{
    std::string result;
    for (std::size_t i = 0; i < size; ++i)
        result += text[i] == '\0' ? '?' : text[i];
    return result;
}

} // namespace

QuvClusterResourceCache::QuvClusterResourceCache(std::string root, bool writes, unsigned waitMs)
    : _root(std::move(root)), _writes(writes), _waitMs(waitMs)
{
}

QuvClusterResourceCache::~QuvClusterResourceCache() = default;

std::vector<std::string> QuvClusterResourceCache::safeParts(const std::string& path)
{
    std::vector<std::string> parts;
    if (path.empty() || path.find('/') != std::string::npos || path.find('\0') != std::string::npos)
        return {};
    std::size_t start = 0;
    for (;;)
    {
        std::size_t end = path.find('\\', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return {};
        parts.push_back(part);
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

bool QuvClusterResourceCache::openFolder(const std::string& key)
{
    _folder.reset();
    _folderPath.clear();
    if (!QuvPython::IsResourceFolderKey(key))
    {
        quv::logError("** ERROR: Refusing resource list for folder '" + key + "'");
        return false;
    }
    // The root's own folders are made private; one that is a link, another
    // user's or open to others could let someone else swap what we load.
    std::size_t cut = _root.rfind('/');
    std::size_t cutParent = cut == std::string::npos || cut == 0 ? std::string::npos : _root.rfind('/', cut - 1);
    std::unique_ptr<quv::platform::FolderHandle> base =
        cutParent == std::string::npos ? nullptr : quv::platform::FolderHandle::openMade(_root.substr(0, cutParent), PRIVATE_FOLDER);
    std::unique_ptr<quv::platform::FolderHandle> vendor =
        base ? base->childMade(_root.substr(cutParent + 1, cut - cutParent - 1), PRIVATE_FOLDER) : nullptr;
    std::unique_ptr<quv::platform::FolderHandle> root =
        vendor && vendor->isPrivate() ? vendor->childMade(_root.substr(cut + 1), PRIVATE_FOLDER) : nullptr;
    if (!root || !root->isPrivate())
    {
        quv::logError("** ERROR: Unsafe resource cache folder: '" + _root + "'");
        return false;
    }
    _folder = root->childMade(key, PRIVATE_FOLDER);
    if (!_folder || !_folder->isPrivate())
    {
        _folder.reset();
        quv::logError("** ERROR: Unsafe resource cache folder: '" + _root + "/" + key + "'");
        return false;
    }
    _folderPath = _root + "/" + key;
    return true;
}

std::string QuvClusterResourceCache::takeList(const char* text, std::size_t size)
{
    abandonFile();
    _listed.clear();
    _requested.clear();
    Json::Value root;
    if (!QuvClusterJson::parseObject(text, size, root))
        return requestText(_requested);
    const Json::Value& key = root["folder"];
    if (!openFolder(key.isString() ? key.asString() : std::string()))
        return requestText(_requested);
    if (!_folder->makeWorkingFolder())
        quv::logError("** ERROR: Cannot enter resource cache folder: '" + _folderPath + "'");
    const Json::Value& files = root["files"];
    if (!files.isArray())
        return requestText(_requested);
    for (const Json::Value& entry : files)
    {
        if (!entry.isArray() || entry.size() < 3 || !entry[0].isString() || !entry[1].isUInt64() ||
            !entry[2].isUInt64())
            continue;
        Listed listed;
        listed.size = entry[1].asUInt64();
        listed.time = entry[2].asUInt64();
        const std::string path = entry[0].asString();
        // A name that could leave the folder is neither asked for nor awaited.
        if (safeParts(path).empty())
            continue;
        if (_listed.emplace(path, listed).second && _writes && needs(path, listed))
            _requested.push_back(path);
    }
    return requestText(_requested);
}

std::unique_ptr<quv::platform::FolderHandle> QuvClusterResourceCache::parentOf(const std::vector<std::string>& parts,
                                                                               bool make) const
{
    if (!_folder || parts.empty())
        return nullptr;
    std::unique_ptr<quv::platform::FolderHandle> folder = _folder->child(".");
    for (std::size_t i = 0; folder && i + 1 < parts.size(); ++i)
        folder = make ? folder->childMade(parts[i], PRIVATE_FOLDER) : folder->child(parts[i]);
    return folder;
}

bool QuvClusterResourceCache::needs(const std::string& path, const Listed& listed) const
{
    const std::vector<std::string> parts = safeParts(path);
    std::unique_ptr<quv::platform::FolderHandle> parent = parentOf(parts, false);
    quv::platform::FileStamp stamp;
    if (!parent || !parent->fileStamp(parts.back(), stamp))
        return true;
    return stamp.size != listed.size ||
           QuvClusterResourceList::fileTime(stamp.seconds, stamp.nanoseconds) / TIME_STEP != listed.time / TIME_STEP;
}

void QuvClusterResourceCache::openFile(const char* path, std::size_t size)
{
    abandonFile();
    const std::string name(path ? path : "", path ? size : 0);
    const std::vector<std::string> parts = safeParts(name);
    if (!_writes)
    {
        if (!parts.empty() && _listed.count(name))
            _filePath = name;
        return;
    }
    if (parts.empty() || std::find(_requested.begin(), _requested.end(), name) == _requested.end())
    {
        quv::logError("** ERROR: Refusing resource file '" + printable(name.data(), name.size()) + "'");
        return;
    }
    std::unique_ptr<quv::platform::FolderHandle> parent = parentOf(parts, true);
    if (parent)
        _file = quv::platform::NewFileInFolder::create(*parent, parts.back());
    if (!_file)
    {
        quv::logError("** ERROR: Failed to open file for syncing (" + name + ")");
        return;
    }
    _filePath = name;
    _fileLimit = _listed[name].size;
    _fileWritten = 0;
}

void QuvClusterResourceCache::appendData(const char* bytes, std::size_t size)
{
    if (!_file || size == 0)
        return;
    if (size > _fileLimit - _fileWritten)
    {
        quv::logError("** ERROR: Resource file is larger than listed (" + _filePath + ")");
        abandonFile();
        return;
    }
    if (!_file->write(bytes, size))
    {
        quv::logError("** ERROR: Failed to write file for syncing (" + _filePath + ")");
        abandonFile();
        return;
    }
    _fileWritten += size;
}

void QuvClusterResourceCache::closeFile(std::uint64_t fileTime)
{
    if (!_writes && !_filePath.empty())
        waitForFile(_filePath, fileTime);
    if (!_file)
    {
        _filePath.clear();
        return;
    }
    std::int64_t seconds = 0, nanoseconds = 0;
    QuvClusterResourceList::unixTime(fileTime, seconds, nanoseconds);
    if (!_file->commit(fileTime != 0, seconds, nanoseconds))
        quv::logError("** ERROR: Failed to finish file for syncing (" + _filePath + ")");
    _file.reset();
    _filePath.clear();
}

void QuvClusterResourceCache::abandonFile()
{
    _file.reset();
    _filePath.clear();
}

bool QuvClusterResourceCache::waitForFile(const std::string& name, std::uint64_t fileTime)
{
    auto listed = _listed.find(name);
    const std::vector<std::string> parts = safeParts(name);
    if (listed == _listed.end() || parts.empty())
        return false;
    const std::uint64_t begin = quv::net::tickMilliseconds();
    for (;;)
    {
        std::unique_ptr<quv::platform::FolderHandle> parent = parentOf(parts, false);
        quv::platform::FileStamp stamp;
        if (parent && parent->fileStamp(parts.back(), stamp) && stamp.size == listed->second.size &&
            (fileTime == 0 || QuvClusterResourceList::fileTime(stamp.seconds, stamp.nanoseconds) == fileTime))
            return true;
        if (quv::net::tickMilliseconds() - begin >= _waitMs)
            break;
        quv::net::pauseMilliseconds(10);
    }
    quv::logLine(osg::WARN, "** WARNING: Resource file did not arrive in time (" + name + ")");
    return false;
}
