#include "core/Quv.h"

#include "core/ErrorState.h"
#include "core/QuvEngineState.h"
#include "gui/QuvSplashScreenManager.h"

#include <osg/Notify>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSplashLevelLowest = -6;
constexpr int kSplashLevelHighest = -1;
// The notify severity that only an extreme notify level shows.
constexpr int kSilentSeverity = 10;

QuvSplashScreenManager* splashManager()
{
    return QuvEngineState::exists() ? QuvEngineState::get().splashManager.get() : nullptr;
}

bool isValidLogLevel(int level) { return (level >= 0 && level <= 4) || level == 6; }

} // namespace

void Quv::Log_Print(const char* text, int level)
{
    if (!text)
        return;
    if (level >= kSplashLevelLowest && level <= kSplashLevelHighest)
    {
        QuvSplashScreenManager* splash = splashManager();
        switch (level)
        {
        case -1:
            if (splash)
                splash->setStatus(text);
            Log_Print(text, osg::NOTICE);
            break;
        case -2: if (splash) splash->setStatus(text); break;
        case -3: if (splash) splash->pushStatus(text); break;
        case -4: if (splash) splash->popStatus(text); break;
        case -5: if (splash) splash->beginStatusBlock(text); break;
        case -6: if (splash) splash->endStatusBlock(text); break;
        }
        return;
    }
    auto severity = static_cast<osg::NotifySeverity>(level);
    if (!osg::isNotifyEnabled(severity))
        return;
    std::ostream& stream = osg::notify(severity);
    stream << text;
    stream.flush();
}

void Quv::Log_Print(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Log_PrintV(level, format, args);
    va_end(args);
}

void Quv::Log_PrintV(int level, const char* format, va_list args)
{
    if (!format || !Log_IsLevelEnabled(level))
        return;
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return;
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    Log_Print(buffer.data(), level);
}

bool Quv::Log_IsLevelEnabled(int level)
{
    if (level >= kSplashLevelLowest && level < kSplashLevelHighest)
        return splashManager() != nullptr;
    if (level == kSplashLevelHighest)
        return osg::isNotifyEnabled(osg::NOTICE);
    return osg::isNotifyEnabled(static_cast<osg::NotifySeverity>(level));
}

std::ostream& Quv::Log(int level)
{
    if (level == kSplashLevelHighest)
        return osg::notify(osg::NOTICE);
    if (level >= kSplashLevelLowest && level < kSplashLevelHighest)
        return osg::notify(static_cast<osg::NotifySeverity>(kSilentSeverity));
    return osg::notify(static_cast<osg::NotifySeverity>(level));
}

int Quv::Log_SetLevel(int level)
{
    int previous = osg::getNotifyLevel();
    if (!isValidLogLevel(level))
    {
        osg::notify(osg::FATAL) << "** ERROR: Invalid log level: " << level << std::endl;
        return previous;
    }
    osg::setNotifyLevel(static_cast<osg::NotifySeverity>(level));
    return previous;
}

int Quv::Log_GetLevel() { return osg::getNotifyLevel(); }

int Quv::Error_GetLast() { return ErrorState::get().takeLastError(); }

std::string Quv::Error_GetString(int code) { return ErrorState::get().getString(code); }
