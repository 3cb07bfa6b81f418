#include "tests/support/ScriptRun.h"

#include "tests/support/PrivateXvfb.h"
#include "tests/support/WaitFor.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

namespace quvtest {

namespace {

template <typename Condition>
bool pollUntil(double seconds, Condition condition)
{
    const auto until = hangGuardDeadline(seconds);
    for (;;)
    {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

#if defined(QUV_KEEP_LIBRARIES_PRELOAD)
// The runtime's tracking of dynamic thread-local blocks guesses a block's
// bounds from a header that this C library no longer writes: a block that
// starts 16 bytes into a page (the allocator puts many there) gets bounds read
// from unrelated memory, and the leak check at exit dies scanning them. With
// the tracking off the leak check still runs, and nothing the program keeps
// only in such a block has been reported lost.
constexpr const char* kChildAsanOptions = "intercept_tls_get_addr=0";
#endif

} // namespace

::testing::AssertionResult exitedWith(int code, const ChildResult& result)
{
    if (!result.timedOut && result.signal == 0 && result.exitCode == code)
        return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    if (result.timedOut)
        failure << "the hang guard killed the run";
    else if (result.signal != 0)
        failure << "the run died of signal " << result.signal << " (" << strsignal(result.signal) << ")";
    else
        failure << "the run exited with " << result.exitCode;
    return failure << ", expected exit code " << code << "\n--- standard output:\n"
                   << result.out << "\n--- standard error:\n"
                   << result.err;
}

::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& parts)
{
    std::size_t from = 0;
    for (const std::string& part : parts)
    {
        const std::size_t at = text.find(part, from);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << part << "\" does not follow what came before in:\n" << text;
        from = at + part.size();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult passedChecks(const ChildResult& result, const std::string& lastLine)
{
    ::testing::AssertionResult exited = exitedWith(0, result);
    if (!exited)
        return exited;
    const char* fault = nullptr;
    if (result.out.find("FAILED") != std::string::npos)
        fault = "a check failed";
    else if (result.out.find("** ERROR") != std::string::npos || result.err.find("** ERROR") != std::string::npos)
        fault = "the run logged an error";
    else if (result.out.find(lastLine + "\n") == std::string::npos)
        fault = "the run did not reach its last line";
    if (!fault)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault << "\n--- standard output:\n"
                                         << result.out << "\n--- standard error:\n"
                                         << result.err;
}

void setSanitizerOptions(ChildProcess& child)
{
    child.setEnv("LSAN_OPTIONS", std::string("suppressions=") + QUV_LSAN_SUPPRESSIONS);
    child.setEnv("TSAN_OPTIONS", std::string("suppressions=") + QUV_TSAN_SUPPRESSIONS);
#if defined(QUV_KEEP_LIBRARIES_PRELOAD)
    child.setEnv("ASAN_OPTIONS", kChildAsanOptions);
#endif
}

ScriptRun::ScriptRun(const std::string& fileName, const std::string& script)
    : _fileName(fileName), _program(buildFile("bin/quvrun"))
{
    const std::string base = fileName.substr(fileName.rfind('/') + 1);
    _title = base.substr(0, base.rfind('.'));
    _folder.write(fileName, script);
}

ScriptRun::~ScriptRun() = default;

std::string ScriptRun::testFile(const std::string& path)
{
    return readFile(std::string(QUV_TEST_SOURCE_DIR) + "/" + path);
}

std::string ScriptRun::buildFile(const std::string& path) { return std::string(QUV_BUILD_DIR) + "/" + path; }

ScriptRun& ScriptRun::config(const std::string& text) { return file("quvcore.cfg", text); }

ScriptRun& ScriptRun::file(const std::string& name, const std::string& bytes)
{
    _folder.write(name, bytes);
    return *this;
}

ScriptRun& ScriptRun::within(std::vector<std::string> prefix)
{
    _prefix = std::move(prefix);
    return *this;
}

ScriptRun& ScriptRun::program(const std::string& path)
{
    _program = path;
    return *this;
}

ScriptRun& ScriptRun::options(std::vector<std::string> before)
{
    _options = std::move(before);
    return *this;
}

ScriptRun& ScriptRun::arguments(std::vector<std::string> after)
{
    _arguments = std::move(after);
    return *this;
}

ScriptRun& ScriptRun::env(const std::string& name, const std::string& value)
{
    _setEnvironment.emplace_back(name, value);
    return *this;
}

ScriptRun& ScriptRun::unsetEnv(const std::string& name)
{
    _unsetEnvironment.push_back(name);
    return *this;
}

ScriptRun& ScriptRun::keepLibrariesForLeakReports()
{
#if defined(QUV_KEEP_LIBRARIES_PRELOAD)
    // The preloaded library comes before the sanitizer's runtime, which
    // otherwise refuses to start.
    env("LD_PRELOAD", QUV_KEEP_LIBRARIES_PRELOAD);
    env("ASAN_OPTIONS", std::string(kChildAsanOptions) + ":verify_asan_link_order=0");
#endif
    return *this;
}

ScriptRun& ScriptRun::withoutDisplay()
{
    _display = false;
    return *this;
}

const std::string& ScriptRun::folder() const { return _folder.path(); }

std::string ScriptRun::path(const std::string& name) const { return _folder.file(name); }

bool ScriptRun::start()
{
    // The server must exist before the child copies the environment: it
    // names the server in DISPLAY.
    if (_display && !PrivateXvfb::start())
        return false;
    // The script is named as a user names it, from the folder it lies in.
    std::vector<std::string> arguments = _options;
    arguments.push_back(_fileName);
    arguments.insert(arguments.end(), _arguments.begin(), _arguments.end());
    std::string program = _program;
    if (!_prefix.empty())
    {
        arguments.insert(arguments.begin(), _program);
        arguments.insert(arguments.begin(), _prefix.begin() + 1, _prefix.end());
        program = _prefix.front();
    }
    _child = std::make_unique<ChildProcess>(program, arguments);
    _child->setWorkingDirectory(_folder.path());
    setSanitizerOptions(*_child);
    if (!_display)
        _child->unsetEnv("DISPLAY");
    for (const auto& entry : _setEnvironment)
        _child->setEnv(entry.first, entry.second);
    for (const std::string& name : _unsetEnvironment)
        _child->unsetEnv(name);
    return _child->start(_output.path());
}

bool ScriptRun::running() { return _child && _child->running(); }

void ScriptRun::signal(int number)
{
    if (_child && _child->pid() > 0)
        ::kill(_child->pid(), number);
}

ChildResult ScriptRun::wait(double seconds) { return _child ? _child->wait(seconds) : ChildResult(); }

ChildResult ScriptRun::run(double seconds)
{
    if (!start())
        return ChildResult();
    return wait(seconds);
}

std::string ScriptRun::out() const { return _child ? _child->out() : std::string(); }

std::string ScriptRun::err() const { return _child ? _child->err() : std::string(); }

bool ScriptRun::waitForOutput(const std::string& text, double seconds)
{
    bool stillRunning = true;
    pollUntil(seconds, [&] {
        stillRunning = running();
        return !stillRunning || out().find(text) != std::string::npos;
    });
    return out().find(text) != std::string::npos;
}

XClient& ScriptRun::x()
{
    if (!_x)
        _x = std::make_unique<XClient>();
    return *_x;
}

unsigned long ScriptRun::window() { return x().findWindow(_title); }

unsigned long ScriptRun::waitForWindow(double seconds)
{
    unsigned long found = 0;
    pollUntil(seconds, [&] { return (found = window()) != 0 || !running(); });
    return found;
}

WindowImage ScriptRun::capture()
{
    unsigned long shown = window();
    return shown ? x().capture(shown) : WindowImage();
}

} // namespace quvtest
