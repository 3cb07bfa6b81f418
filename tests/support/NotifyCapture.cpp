#include "tests/support/NotifyCapture.h"

#include <algorithm>
#include <sstream>

namespace quvtest {

class NotifyCapture::Handler : public osg::NotifyHandler
{
public:
    void notify(osg::NotifySeverity, const char* message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        text += message;
    }
    mutable std::mutex mutex;
    std::string text;
};

NotifyCapture::NotifyCapture(osg::NotifySeverity level)
    : _handler(new Handler), _previous(osg::getNotifyHandler()), _previousLevel(osg::getNotifyLevel())
{
    osg::setNotifyLevel(level);
    osg::setNotifyHandler(_handler.get());
}

NotifyCapture::~NotifyCapture()
{
    osg::notify(osg::ALWAYS).flush();
    osg::setNotifyHandler(_previous.get());
    osg::setNotifyLevel(_previousLevel);
}

std::string NotifyCapture::text() const
{
    // The notify streams hand text over when they are flushed or see a line end.
    for (int level = osg::ALWAYS; level <= osg::DEBUG_FP; ++level)
        osg::notify(static_cast<osg::NotifySeverity>(level)).flush();
    std::lock_guard<std::mutex> lock(_handler->mutex);
    return _handler->text;
}

std::vector<std::string> NotifyCapture::lines() const
{
    std::vector<std::string> result;
    std::istringstream in(text());
    std::string line;
    while (std::getline(in, line))
        result.push_back(line);
    return result;
}

bool NotifyCapture::hasLine(const std::string& line) const { return countLine(line) > 0; }

int NotifyCapture::countLine(const std::string& line) const
{
    auto all = lines();
    return static_cast<int>(std::count(all.begin(), all.end(), line));
}

void NotifyCapture::clear()
{
    text();
    std::lock_guard<std::mutex> lock(_handler->mutex);
    _handler->text.clear();
}

} // namespace quvtest
