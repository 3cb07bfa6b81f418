// fake_profiler_tool: a small stand-in for the external frame profiler, for
// the tests. It serves the pipe pair of one engine process and follows the
// commands given as arguments, one after the other:
//
//   fake_profiler_tool OUT_DIR (--pid P | --run PROGRAM ARGS... --) COMMAND...
//
//   serve              wait (30 s) for the engine's pipe, then map its block
//   drain:N            empty the record queue until N records arrived, appended to OUT_DIR/records.bin
//   send:T             send a message of type T without payload
//   send:T:u64:V       ... with a uint64 payload; send:T:i32:V with an int32 payload
//   header:T:LENGTH    send only a header announcing LENGTH payload bytes
//   expect:T           read messages until one of type T (60 s); each is logged and
//                      its payload saved to OUT_DIR/message-<k>-<type>.txt
//   eof                read (and drop) bytes until the engine ends the link
//   hold-mutex         take the queue's mutex and keep it (logs "held")
//   die                end this process at once (SIGKILL)
//   sleep:MS           wait
//   wait-exit          wait for the --run program and log its exit code
//   grab:TITLE:FILE    read the pixels of the window named TITLE, as the X
//                      server shows them, into OUT_DIR/FILE (binary PPM)
//
// Every step is logged to standard output as one line ("message 10 123",
// "drained 5", "exit 0", "done"); a failed step logs "failed <command>" and
// ends the tool with exit code 1.

#include "platform/ipc/Pipe.h"
#include "platform/ipc/SharedMemory.h"
#include "platform/ipc/SharedMutex.h"
#include "render/profiler/QuvProfilerClient.h"
#include "tests/support/XClient.h"

#include <osg/ref_ptr>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Header
{
    std::int32_t type;
    std::int32_t unused;
    std::int64_t length;
};

struct Tool
{
    std::string outDir;
    std::int64_t pid = 0;
    pid_t child = -1;
    osg::ref_ptr<quv::Pipe> pipe = new quv::Pipe;
    std::unique_ptr<quv::ipc::SharedMemory> memory;
    std::unique_ptr<quv::ipc::SharedMutex> mutex;
    int messages = 0;
    std::uint64_t drained = 0;
};

void log(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string::npos)
            return parts;
        start = colon + 1;
    }
}

bool serve(Tool& tool)
{
    const std::string name = quv::profiler::sharedMemoryName(tool.pid);
    if (!tool.pipe->open(false, name + "_PIPE", 30000, 4096))
        return false;
    quv::ipc::SharedMemoryOptions options;
    options.createWhenMissing = false;
    options.unlinkOnClose = quv::ipc::UnlinkOnClose::Never;
    tool.memory = quv::ipc::SharedMemory::open(name, sizeof(quv::ProfilerSharedBlock), options);
    tool.mutex = quv::ipc::SharedMutex::open(name + "_MUTEX", options);
    return tool.memory && tool.mutex;
}

bool drain(Tool& tool, std::uint64_t wanted)
{
    auto* block = static_cast<quv::ProfilerSharedBlock*>(tool.memory->data());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::ofstream out(tool.outDir + "/records.bin", std::ios::binary | std::ios::app);
    while (tool.drained < wanted)
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        if (tool.mutex->lock(1000) == quv::ipc::SharedMutex::LockResult::TimedOut)
            continue;
        const std::uint64_t count = std::min<std::uint64_t>(block->count, quv::ProfilerSharedBlock::maxRecords);
        out.write(reinterpret_cast<const char*>(block->records), static_cast<std::streamsize>(count * 168));
        block->count = 0;
        tool.mutex->unlock();
        tool.drained += count;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The records are in the file before the test hears they were drained.
    out.close();
    log("drained " + std::to_string(tool.drained));
    return true;
}

bool send(Tool& tool, const std::vector<std::string>& parts)
{
    std::vector<char> message(sizeof(Header));
    Header header = {std::stoi(parts[1]), 0, 0};
    if (parts.size() >= 4)
    {
        const std::int64_t value = std::stoll(parts[3]);
        const std::size_t size = parts[2] == "u64" ? 8 : 4;
        message.resize(sizeof(Header) + size);
        std::memcpy(message.data() + sizeof(Header), &value, size); // little-endian
        header.length = static_cast<std::int64_t>(size);
    }
    if (parts[0] == "header")
    {
        header.length = std::stoll(parts[2]);
        message.resize(sizeof(Header));
    }
    std::memcpy(message.data(), &header, sizeof(header));
    return tool.pipe->writeExact(message.data(), message.size(), 1000);
}

bool expect(Tool& tool, std::int32_t wanted)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;)
    {
        Header header;
        if (!tool.pipe->readExact(&header, sizeof(header), 100) || header.length < 0 || header.length > (1 << 26))
            return false;
        std::string payload(static_cast<std::size_t>(header.length), '\0');
        if (header.length > 0 && !tool.pipe->readExact(&payload[0], payload.size(), 100))
            return false;
        ++tool.messages;
        std::ofstream(tool.outDir + "/message-" + std::to_string(tool.messages) + "-" + std::to_string(header.type) +
                      ".txt", std::ios::binary)
            << payload;
        log("message " + std::to_string(header.type) + " " + std::to_string(header.length));
        if (header.type == wanted)
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
    }
}

// Returns only once the link ends: a link the engine leaves open blocks here.
bool endOfFile(Tool& tool)
{
    std::vector<char> bytes(64 * 1024);
    while (tool.pipe->readExact(bytes.data(), bytes.size(), 100))
    {
    }
    log("end of file");
    return true;
}

bool waitExit(Tool& tool)
{
    int status = 0;
    if (tool.child < 0 || ::waitpid(tool.child, &status, 0) != tool.child)
        return false;
    tool.child = -1;
    log("exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
    return true;
}

// The swap that showed the frame may reach the server a little after the
// message that followed it: the window is read after a short pause.
bool grab(Tool& tool, const std::string& title, const std::string& file)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    quvtest::XClient x;
    const unsigned long window = x.open() ? x.findWindow(title) : 0;
    const quvtest::WindowImage image = window ? x.capture(window) : quvtest::WindowImage();
    if (!image)
        return false;
    std::ofstream out(tool.outDir + "/" + file, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    for (const quvtest::RGB& pixel : image.pixels)
        for (int channel : pixel)
            out.put(static_cast<char>(channel));
    log("grabbed " + file);
    return static_cast<bool>(out);
}

bool step(Tool& tool, const std::string& command)
{
    const std::vector<std::string> parts = split(command);
    const std::string& verb = parts[0];
    if (verb == "serve")
        return serve(tool);
    if (verb == "drain" && parts.size() == 2)
        return drain(tool, std::stoull(parts[1]));
    if ((verb == "send" && (parts.size() == 2 || parts.size() == 4)) || (verb == "header" && parts.size() == 3))
        return send(tool, parts);
    if (verb == "expect" && parts.size() == 2)
        return expect(tool, std::stoi(parts[1]));
    if (verb == "eof")
        return endOfFile(tool);
    if (verb == "hold-mutex")
    {
        if (!tool.mutex || tool.mutex->lock(1000) == quv::ipc::SharedMutex::LockResult::TimedOut)
            return false;
        log("held");
        return true;
    }
    if (verb == "die")
        return ::raise(SIGKILL) == 0;
    if (verb == "sleep" && parts.size() == 2)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(parts[1])));
        return true;
    }
    if (verb == "wait-exit")
        return waitExit(tool);
    if (verb == "grab" && parts.size() == 3)
        return grab(tool, parts[1], parts[2]);
    return false;
}

pid_t startProgram(char** argv)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    return child;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: fake_profiler_tool OUT_DIR (--pid P | --run PROGRAM ARGS... --) COMMAND...\n");
        return 2;
    }
    Tool tool;
    tool.outDir = argv[1];
    int next = 2;
    if (std::strcmp(argv[next], "--pid") == 0)
    {
        tool.pid = std::stoll(argv[next + 1]);
        next += 2;
    }
    else if (std::strcmp(argv[next], "--run") == 0)
    {
        int end = next + 1;
        while (end < argc && std::strcmp(argv[end], "--") != 0)
            ++end;
        std::vector<char*> program(argv + next + 1, argv + end);
        program.push_back(nullptr);
        tool.child = startProgram(program.data());
        tool.pid = tool.child;
        log("started " + std::to_string(tool.pid));
        next = end + 1;
    }
    for (; next < argc; ++next)
    {
        try
        {
            if (step(tool, argv[next]))
                continue;
        }
        catch (const std::exception&)
        {
        }
        log(std::string("failed ") + argv[next]);
        if (tool.child > 0)
            ::kill(tool.child, SIGKILL);
        return 1;
    }
    log("done");
    return 0;
}
