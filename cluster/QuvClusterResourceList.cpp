#include "cluster/QuvClusterResourceList.h"

#include "cluster/QuvClusterJson.h"
#include "core/LogLine.h"
#include "platform/Encoding.h"
#include "platform/fs/FolderHandle.h"

#include <algorithm>
#include <cctype>

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
const std::int64_t EPOCH_DIFFERENCE = 11644473600LL;

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool validUtf8(const std::string& text) { return quv::toUtf8(quv::toWide(text)) == text; }

// Scripts run on the master only; native libraries are never handed to a
// client's working folder, where a loader might pick them up.
bool excludedExtension(const std::string& lowerPath)
{
    std::size_t separator = lowerPath.find_last_of('\\');
    std::string name = separator == std::string::npos ? lowerPath : lowerPath.substr(separator + 1);
    if (name.find(".so.") != std::string::npos)
        return true;
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    static const char* const excluded[] = {"py", "pyw", "pyc", "pyo", "so", "dll", "dylib"};
    const std::string extension = name.substr(dot + 1);
    return std::find(std::begin(excluded), std::end(excluded), extension) != std::end(excluded);
}

} // namespace

QuvClusterResourceList::QuvClusterResourceList(const std::string& patternText)
{
    std::string text = lowerCase(patternText);
    std::replace(text.begin(), text.end(), '/', '\\');
    std::string current;
    for (char c : text + ";")
    {
        if (c == ';' || c == ' ' || c == '\t')
        {
            if (!current.empty())
                _patterns.push_back(current);
            current.clear();
        }
        else
            current += c;
    }
}

bool QuvClusterResourceList::matches(const std::string& pattern, const std::string& text)
{
    // Greedy matching with one backtrack point: the last star seen.
    std::size_t p = 0, t = 0, star = std::string::npos, resume = 0;
    while (t < text.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t]))
        {
            ++p;
            ++t;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            star = p++;
            resume = t;
        }
        else if (star != std::string::npos)
        {
            p = star + 1;
            t = ++resume;
        }
        else
            return false;
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool QuvClusterResourceList::excludesFile(const std::string& relativePath) const
{
    const std::string lower = lowerCase(relativePath);
    if (excludedExtension(lower))
        return true;
    for (const std::string& pattern : _patterns)
        if (matches(pattern, lower))
            return true;
    return false;
}

bool QuvClusterResourceList::excludesFolder(const std::string& relativePath) const
{
    const std::string lower = lowerCase(relativePath);
    for (const std::string& pattern : _patterns)
        if (matches(pattern, lower))
            return true;
    return false;
}

void QuvClusterResourceList::scanFolder(const std::string& folder)
{
    _entries.clear();
    _stopped = false;
    if (std::unique_ptr<quv::platform::FolderHandle> root = quv::platform::FolderHandle::open(folder))
        scan(*root, "\\");
}

void QuvClusterResourceList::scan(const quv::platform::FolderHandle& folder, const std::string& relative)
{
    std::vector<quv::platform::FolderEntry> entries = folder.entries();
    std::sort(entries.begin(), entries.end(),
              [](const quv::platform::FolderEntry& a, const quv::platform::FolderEntry& b) { return a.name < b.name; });
    for (const quv::platform::FolderEntry& entry : entries)
    {
        if (_stopped)
            return;
        // Hidden entries, links, sockets, FIFOs and devices stay on the master.
        if (entry.name[0] == '.' || entry.kind == quv::platform::EntryKind::Other)
            continue;
        const std::string path = relative + entry.name;
        if (entry.name.find('\\') != std::string::npos || !validUtf8(entry.name))
        {
            quv::logLine(osg::WARN, "** WARNING: Skipping resource with unsupported name: '" +
                                        quv::toUtf8(quv::toWide(path)) + "'");
            continue;
        }
        if (entry.kind == quv::platform::EntryKind::Folder)
        {
            if (excludesFolder(path + "\\"))
                continue;
            if (std::unique_ptr<quv::platform::FolderHandle> child = folder.child(entry.name))
                scan(*child, path + "\\");
            continue;
        }
        if (excludesFile(path))
            continue;
        QuvClusterResourceEntry item;
        item.path = path.substr(1);
        item.size = entry.stamp.size;
        item.time = fileTime(entry.stamp.seconds, entry.stamp.nanoseconds);
        if (!add(std::move(item)))
            return;
    }
}

bool QuvClusterResourceList::add(QuvClusterResourceEntry entry)
{
    _entries.push_back(std::move(entry));
    if (_entries.size() <= FILE_LIMIT)
        return true;
    _stopped = true;
    _entries.pop_back();
    quv::logLine(osg::FATAL, "** ERROR: Cluster resource sync limit of " + std::to_string(FILE_LIMIT) + " files reached.");
    quv::logLine(osg::FATAL, "          Ensure script is placed within its own directory and only necessary "
                             "resources are within the folder.");
    return false;
}

std::string QuvClusterResourceList::listText(const std::string& folderKey) const
{
    Json::Value root(Json::objectValue);
    Json::Value& files = root["files"] = Json::Value(Json::arrayValue);
    for (const QuvClusterResourceEntry& entry : _entries)
    {
        Json::Value item(Json::arrayValue);
        item.append(entry.path);
        item.append(Json::UInt64(entry.size));
        item.append(Json::UInt64(entry.time));
        files.append(item);
    }
    root["folder"] = folderKey;
    return QuvClusterJson::styled(root);
}

std::uint64_t QuvClusterResourceList::fileTime(std::int64_t seconds, std::int64_t nanoseconds)
{
    return static_cast<std::uint64_t>(seconds + EPOCH_DIFFERENCE) * 10000000ULL +
           static_cast<std::uint64_t>(nanoseconds / 100);
}

void QuvClusterResourceList::unixTime(std::uint64_t fileTime, std::int64_t& seconds, std::int64_t& nanoseconds)
{
    seconds = static_cast<std::int64_t>(fileTime / 10000000ULL) - EPOCH_DIFFERENCE;
    nanoseconds = static_cast<std::int64_t>(fileTime % 10000000ULL) * 100;
}
