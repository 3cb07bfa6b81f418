// winquv_runtime: runs the published script named by the trailer at the end
// of its own executable file, through the script bridge, and exits with the
// script's code (83 for a missing or broken trailer, before any output).

#include "bridge/QuvPython.h"
#include "launcher/Console.h"
#include "launcher/LaunchArguments.h"
#include "launcher/PublishTrailer.h"
#include "platform/Module.h"
#include "platform/QuitSignals.h"
#include "platform/StdStreams.h"
#include "platform/Terminal.h"
#include "platform/x11/WindowProperties.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kBadTrailer = 83;

std::optional<quv::launcher::PublishTrailer> readOwnTrailer()
{
    std::ifstream file(quv::platform::executableFile(), std::ios::binary | std::ios::ate);
    if (!file)
        return std::nullopt;
    const std::streamoff size = file.tellg();
    if (size < 0)
        return std::nullopt;
    return quv::launcher::readPublishTrailer(
        static_cast<std::uint64_t>(size), [&file](std::uint64_t offset, void* buffer, std::size_t count) {
            file.seekg(static_cast<std::streamoff>(offset));
            file.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
            return file.good() && file.gcount() == static_cast<std::streamsize>(count);
        });
}

// The loading window goes to the bridge only when the X server knows it: the
// bridge closes it when the graphics start.
void passLoadingWindow(const char* argument)
{
    const unsigned long window = quv::launcher::decimalWindowId(argument);
    if (window && quv::x11::windowExists(quv::x11::display(), window))
        QuvPython::SetLoadingWindow(window);
}

// The process's exit code: the result where one can carry it.
int exitCodeOf(int result) { return result < 0 || result > 255 ? 255 : result; }

// The first quit signal: the run ends, and so does the key wait after it.
void quitSignal()
{
    QuvPython::Interrupt();
    quv::platform::endKeyWaits();
}

} // namespace

int main(int argc, char** argv)
{
    // Before anything opens a file: a closed standard stream would hand its
    // number to that file, which would then receive the prints.
    quv::platform::openClosedStandardStreams();
    quv::platform::routeQuitSignals(&quitSignal);
    const std::optional<quv::launcher::PublishTrailer> trailer = readOwnTrailer();
    if (!trailer)
        return kBadTrailer;
    const std::string scriptPath = quv::launcher::absoluteScriptPath(trailer->scriptPath);
    std::vector<std::string> arguments = quv::launcher::scriptArguments(scriptPath, argc, argv);
    if (argc >= 2)
        passLoadingWindow(argv[1]);
    if (argc >= 3)
        QuvPython::SetPublishPath(argv[2]);
    unsigned flags = QuvPython::FLAG_PUBLISHED;
    if (trailer->flags & quv::launcher::TRAILER_COMPOSITION_OFF)
        flags |= QuvPython::FLAG_COMPOSITION_OFF;
    const bool console = (trailer->flags & quv::launcher::TRAILER_CONSOLE) != 0;
    if (console)
        quv::launcher::SetupConsole();
    std::vector<char*> list;
    for (std::string& argument : arguments)
        list.push_back(argument.data());
    list.push_back(nullptr);
    const int result = QuvPython::Main(static_cast<int>(arguments.size()), list.data(), flags, "5.4");
    if (console)
        quv::launcher::WaitAfterErrors(result);
    if (QuvPython::LeftRunning())
        quv::platform::flushAndExit(exitCodeOf(result));
    return exitCodeOf(result);
}
