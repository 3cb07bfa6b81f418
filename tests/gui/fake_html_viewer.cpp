// The HTML viewer tests' stand-in of the viewer program (bin/QuvHTMLViewer of
// a temporary installation). It appends to $QUV_TEST_HTML_LOG one line with
// its arguments ("argv <window> <queue>"), one with the access bits of the
// queue's two objects ("modes 600 600"), then one per command it drains from
// the queue under the lock ("1 x y", "2 w h", "3 visible bits", "4",
// "5 <page>", "6"), and ends on command 6 (or after a minute without it).

#include "gui/HtmlViewerQueue.h"
#include "platform/Encoding.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedMutex.h"
#include "tests/gui/HtmlQueueReader.h"
#include "tests/support/SharedObjectPath.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

std::string accessBits(const std::string& name)
{
    struct stat info;
    if (::stat(quvtest::sharedObjectPath(name).c_str(), &info) != 0)
        return "none";
    char text[8];
    std::snprintf(text, sizeof text, "%o", static_cast<unsigned>(info.st_mode & 0777));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    const char* logPath = std::getenv("QUV_TEST_HTML_LOG");
    if (!logPath || argc != 3)
        return 2;
    std::ofstream log(logPath, std::ios::app);
    const std::string queueName = argv[2];
    log << "argv " << argv[1] << " " << queueName << std::endl;
    log << "modes " << accessBits(queueName) << " " << accessBits(HtmlViewerQueue::lockName(queueName)) << std::endl;

    quv::ipc::SharedMemoryOptions options;
    options.createWhenMissing = false;
    options.sizeCheck = quv::ipc::SizeCheck::Exactly;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    std::unique_ptr<quv::ipc::SharedMemory> block =
        quv::ipc::SharedMemory::open(queueName, HtmlViewerQueue::kBlockSize, options);
    std::unique_ptr<quv::ipc::SharedMutex> lock =
        quv::ipc::SharedMutex::open(HtmlViewerQueue::lockName(queueName), options);
    if (!block || !lock)
    {
        log << "cannot open the queue" << std::endl;
        return 3;
    }
    auto* bytes = static_cast<unsigned char*>(block->data());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < giveUp)
    {
        bool quit = false;
        if (lock->lock(1000) != quv::ipc::SharedMutex::LockResult::TimedOut)
        {
            const std::int32_t count = quvtest::htmlQueueInt(bytes);
            for (std::int32_t i = 0; i < count && i < HtmlViewerQueue::kRecords; ++i)
            {
                const unsigned char* record = bytes + 4 + HtmlViewerQueue::kRecordSize * static_cast<std::size_t>(i);
                const std::int32_t command = quvtest::htmlQueueInt(record);
                log << command;
                if (command == 1 || command == 2 || command == 3)
                    log << " " << quvtest::htmlQueueInt(record + 4) << " " << quvtest::htmlQueueInt(record + 8);
                if (command == 5)
                    log << " " << quv::toUtf8(quvtest::htmlQueueText(record));
                log << std::endl;
                quit = quit || command == 6;
            }
            bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;
            lock->unlock();
        }
        if (quit)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    log << "no quit command" << std::endl;
    return 4;
}
