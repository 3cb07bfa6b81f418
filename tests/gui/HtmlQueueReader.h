#pragma once
// Reads the HTML viewer queue of a process as the viewer would, without
// taking the records: one line per waiting record ("1 x y", "2 w h",
// "3 visible bits", "4", "5 <page>", "6"), the page in UTF-8.

#include "gui/HtmlViewerQueue.h"
#include "platform/Encoding.h"
#include "platform/ipc/HeldProcess.h"
#include "platform/ipc/SharedMemory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quvtest {

inline std::string htmlQueueName(long pid) { return "Quvane5_x64HTMLIPC_" + std::to_string(pid); }

inline std::int32_t htmlQueueInt(const unsigned char* at)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                                     static_cast<std::uint32_t>(at[2]) << 16 |
                                     static_cast<std::uint32_t>(at[3]) << 24);
}

// The page text of a record as its UTF-16 code units up to the first 0.
inline std::u16string htmlQueueText(const unsigned char* record)
{
    std::u16string units;
    for (std::size_t k = 0; k < HtmlViewerQueue::kTextUnits; ++k)
    {
        const auto unit = static_cast<char16_t>(record[12 + 2 * k] | record[13 + 2 * k] << 8);
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    return units;
}

// The waiting records; `exists` tells whether the queue's block exists at all.
inline std::vector<std::string> readHtmlQueue(bool* exists = nullptr, long pid = quv::ipc::currentProcessId())
{
    quv::ipc::SharedMemoryOptions options;
    options.createWhenMissing = false;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    std::unique_ptr<quv::ipc::SharedMemory> block =
        quv::ipc::SharedMemory::open(htmlQueueName(pid), HtmlViewerQueue::kBlockSize, options);
    if (exists)
        *exists = block != nullptr;
    std::vector<std::string> lines;
    if (!block)
        return lines;
    const auto* bytes = static_cast<const unsigned char*>(block->data());
    const std::int32_t count = htmlQueueInt(bytes);
    for (std::int32_t i = 0; i < count && i < HtmlViewerQueue::kRecords; ++i)
    {
        const unsigned char* record = bytes + 4 + HtmlViewerQueue::kRecordSize * static_cast<std::size_t>(i);
        const std::int32_t command = htmlQueueInt(record);
        std::string line = std::to_string(command);
        if (command >= 1 && command <= 3)
            line += " " + std::to_string(htmlQueueInt(record + 4)) + " " + std::to_string(htmlQueueInt(record + 8));
        if (command == 5)
            line += " " + quv::toUtf8(htmlQueueText(record));
        lines.push_back(line);
    }
    return lines;
}

} // namespace quvtest
