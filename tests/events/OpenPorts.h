#pragma once
// The UDP ports this process has sockets bound to, read from the system's
// tables: the inodes of /proc/self/fd matched against /proc/self/net/udp.

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace quvtest {

// Each bound local port once per socket of this process.
inline std::multiset<int> openUdpPorts()
{
    std::set<std::string> inodes;
    if (DIR* folder = ::opendir("/proc/self/fd"))
    {
        while (dirent* entry = ::readdir(folder))
        {
            char target[256] = {};
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t length = ::readlink(link.c_str(), target, sizeof(target) - 1);
            const std::string text(target, length > 0 ? static_cast<std::size_t>(length) : 0);
            if (text.rfind("socket:[", 0) == 0)
                inodes.insert(text.substr(8, text.size() - 9));
        }
        ::closedir(folder);
    }
    std::multiset<int> ports;
    std::ifstream table("/proc/self/net/udp");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (inodes.count(inode))
            ports.insert(std::stoi(local.substr(local.find(':') + 1), nullptr, 16));
    }
    return ports;
}

} // namespace quvtest
