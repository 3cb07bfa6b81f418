#pragma once
// The call log of the test plug-ins: one line per entry call, appended to the
// file named by $QUV_TEST_PLUGIN_LOG (nothing when it is not set).

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

inline void pluginLog(const char* format, ...)
{
    const char* path = std::getenv("QUV_TEST_PLUGIN_LOG");
    if (!path)
        return;
    FILE* file = std::fopen(path, "a");
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

// An integer setting of the test from the environment; the fallback when unset.
inline int pluginSetting(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}
