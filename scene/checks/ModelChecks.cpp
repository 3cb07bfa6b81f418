#include "scene/checks/ModelChecks.h"

#include "scene/checks/FormatChecks.h"

#include <fstream>
#include <iterator>

namespace LoaderUtils {

namespace {

using Check = std::string (*)(const char* bytes, std::size_t size);

Check checkFor(const std::string& extension)
{
    static const struct
    {
        const char* extension;
        Check check;
    } checks[] = {
        {"3ds", &checks::threeDsRefusal},
        {"ac", &checks::acRefusal},
        {"lwo", &checks::lwoRefusal},
        {"md2", &checks::md2Refusal},
        {"obj", &checks::objRefusal},
        {"osgt", &checks::osgtRefusal},
        {"ply", &checks::plyRefusal},
        {"stl", &checks::stlRefusal},
        {"x", &checks::directXRefusal},
    };
    for (const auto& entry : checks)
        if (extension == entry.extension)
            return entry.check;
    return nullptr;
}

thread_local std::string refusal;

} // namespace

std::string modelRefusal(const std::string& extension, const char* bytes, std::size_t size)
{
    const Check check = checkFor(extension);
    return check && bytes ? check(bytes, size) : std::string();
}

std::string modelFileRefusal(const std::string& path)
{
    const std::string::size_type dot = path.find_last_of("./\\");
    if (dot == std::string::npos || path[dot] != '.')
        return std::string();
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const Check check = checkFor(extension);
    if (!check)
        return std::string();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return check(bytes.data(), bytes.size());
}

bool hasModelCheck(const std::string& extension) { return checkFor(extension) != nullptr; }

const std::string& lastRefusal() { return refusal; }

void noteRefusal(const std::string& reason) { refusal = reason; }

void clearRefusal() { refusal.clear(); }

} // namespace LoaderUtils
