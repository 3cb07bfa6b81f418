#pragma once
// A published program as a publisher makes one: a copy of the build's
// winquv_runtime in a fresh folder with a trailer appended, and the runs of
// that copy (each in a process group of its own, bounded by a hang guard).

#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <csignal>
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace launchertest {

// The trailer's fields; `units` is the path's length unless set.
struct Trailer
{
    std::u16string path;
    std::uint32_t flags = 0;
    std::int64_t units = -1; // N as written; -1 writes path.size()
    std::string signature = "QUVANE40";
};

// The trailer's bytes: the path in UTF-16LE, N, the reserved word, the flags
// and the signature (numbers little-endian).
inline std::string trailerBytes(const Trailer& trailer)
{
    std::string bytes;
    for (char16_t unit : trailer.path)
    {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    auto put32 = [&bytes](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    };
    put32(static_cast<std::uint32_t>(trailer.units == -1 ? static_cast<std::int64_t>(trailer.path.size())
                                                          : trailer.units));
    put32(0xDEADBEEF);
    put32(trailer.flags);
    bytes += trailer.signature.substr(0, 8);
    return bytes;
}

// Copies a script of tests/launcher/ into the folder, under `as` when given.
inline void copyScript(const quvtest::TempDir& folder, const std::string& name, const std::string& as = "")
{
    folder.write(as.empty() ? name : as, quvtest::readFile(std::string(QUV_TEST_SOURCE_DIR) + "/launcher/" + name));
}

// The UTF-16 form of an ASCII text.
inline std::u16string wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class PublishedCopy
{
public:
    // The copy with `trailer` appended (raw bytes, so that broken trailers can be written too).
    explicit PublishedCopy(const std::string& trailer)
    {
        const std::string program = quvtest::readFile(QUV_WINQUV_RUNTIME);
        _program = _folder.write("published", program + trailer);
        chmod(_program.c_str(), 0755);
    }

    const std::string& program() const { return _program; }
    const std::string& folder() const { return _folder.path(); }
    std::string file(const std::string& name) const { return _folder.file(name); }

    // A run of the copy with the arguments, not yet started: the test may set
    // its streams, environment and working folder. Without a display unless
    // `display` is set.
    quvtest::ChildProcess* prepare(std::vector<std::string> arguments, bool display = false)
    {
        _started = false;
        _child = std::make_unique<quvtest::ChildProcess>(_program, std::move(arguments));
        quvtest::setSanitizerOptions(*_child);
        if (!display)
            _child->unsetEnv("DISPLAY");
        return _child.get();
    }
    // Starts the prepared run; false when it cannot start.
    bool start()
    {
        _started = _child && _child->start(_output.path());
        return _started;
    }
    // Waits for the prepared run (started here when it was not), at most the hang guard.
    quvtest::ChildResult wait(double seconds = 120.0)
    {
        if (!_child)
            return quvtest::ChildResult();
        if (!_started && !start())
            return quvtest::ChildResult();
        return _child->wait(seconds);
    }
    bool running() { return _child && _child->running(); }
    // Sends the signal to the running copy itself.
    void signal(int number)
    {
        if (_child && _child->pid() > 0)
            kill(_child->pid(), number);
    }
    // What the run wrote to standard output so far.
    std::string out() const { return _child ? _child->out() : std::string(); }
    // Waits (while the run goes on, at most the hang guard) until its standard
    // output holds the line, given with its line break; whether it does.
    bool waitForLine(const std::string& line, double seconds)
    {
        quvtest::waitFor([&] { return out().find(line) != std::string::npos || !running(); }, seconds);
        return out().find(line) != std::string::npos;
    }

    // Runs the copy to its end without a display.
    quvtest::ChildResult run(std::vector<std::string> arguments)
    {
        prepare(std::move(arguments));
        return wait();
    }

private:
    quvtest::TempDir _folder;
    quvtest::TempDir _output;
    std::string _program;
    std::unique_ptr<quvtest::ChildProcess> _child;
    bool _started = false;
};

} // namespace launchertest
