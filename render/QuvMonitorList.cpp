#include "render/QuvMonitorList.h"

#include "core/QuvOptions.h"
#include "core/Win32Helpers.h"
#include "platform/Encoding.h"
#include "platform/x11/X11Display.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace {

// Output index -> number, for the outputs with a monitor attached.
std::map<int, int> numberOutputs(const quv::x11::ScreenDescription& screen)
{
    std::map<int, int> numbers;
    int next = 1;
    for (std::size_t o = 0; o < screen.outputs.size(); ++o)
        if (screen.outputs[o].connected)
            numbers[static_cast<int>(o)] = next++;
    return numbers;
}

std::u16string outputName(const quv::x11::OutputDescription& output)
{
    QuvMonitorEDID edid;
    if (!output.edid.empty() && quv::readMonitorEDID(output.edid.data(), output.edid.size(), edid) &&
        !edid.name.empty())
        return edid.name;
    return quv::toWide(output.name);
}

QuvMonitorRecord recordOf(const quv::x11::MonitorDescription& monitor)
{
    QuvMonitorRecord record;
    record.primary = monitor.primary;
    record.left = monitor.rect.x;
    record.top = monitor.rect.y;
    record.right = monitor.rect.x + monitor.rect.width;
    record.bottom = monitor.rect.y + monitor.rect.height;
    record.name = quv::toWide(monitor.name);
    return record;
}

long long distanceSquared(const QuvMonitorRecord& r, int x, int y)
{
    long long dx = x < r.left ? r.left - x : x >= r.right ? x - r.right + 1 : 0;
    long long dy = y < r.top ? r.top - y : y >= r.bottom ? y - r.bottom + 1 : 0;
    return dx * dx + dy * dy;
}

} // namespace

QuvMonitorList& QuvMonitorList::get()
{
    static QuvMonitorList list;
    return list;
}

bool QuvMonitorList::enumerateMonitorRecords()
{
    quv::x11::ScreenDescription screen;
    bool described = quv::x11::describeScreen(quv::x11::display(), screen);
    build(screen);
    return described;
}

void QuvMonitorList::build(const quv::x11::ScreenDescription& screen)
{
    _records.clear();
    _virtualScreen = screen.rootRect;
    _refreshRate = screen.refreshRate;
    if (!screen.randr)
    {
        if (screen.rootRect.width > 0 && screen.rootRect.height > 0)
        {
            QuvMonitorRecord whole;
            whole.primary = true;
            whole.number = 1;
            whole.right = screen.rootRect.width;
            whole.bottom = screen.rootRect.height;
            whole.name = u"screen";
            _records.push_back(whole);
        }
        return;
    }
    const std::map<int, int> numbers = numberOutputs(screen);
    for (const quv::x11::MonitorDescription& monitor : screen.monitors)
    {
        std::set<int> seen;
        for (int output : monitor.outputs)
        {
            if (output < 0 || output >= static_cast<int>(screen.outputs.size()) || !seen.insert(output).second)
                continue;
            QuvMonitorRecord record = recordOf(monitor);
            auto number = numbers.find(output);
            record.number = number == numbers.end() ? 0 : number->second;
            record.name = outputName(screen.outputs[static_cast<std::size_t>(output)]);
            _records.push_back(record);
        }
        if (seen.empty())
            _records.push_back(recordOf(monitor));
    }
    std::stable_sort(_records.begin(), _records.end(),
                     [](const QuvMonitorRecord& a, const QuvMonitorRecord& b) { return a.number < b.number; });
}

int QuvMonitorList::publish(QuvOptions& options) const
{
    options.setInt("quv.monitor.x", _virtualScreen.x);
    options.setInt("quv.monitor.y", _virtualScreen.y);
    options.setInt("quv.monitor.width", _virtualScreen.width);
    options.setInt("quv.monitor.height", _virtualScreen.height);
    options.setInt("quv.monitor.refresh_rate", _refreshRate);
    options.setInt("quv.monitor.count", static_cast<int>(_records.size()));
    for (std::size_t i = 0; i < _records.size(); ++i)
    {
        const QuvMonitorRecord& record = _records[i];
        const std::string prefix = "quv.monitor_" + std::to_string(i);
        options.set((prefix + ".id").c_str(), std::to_string(record.number).c_str());
        options.set((prefix + ".rectangle").c_str(), rectangleText(record).c_str());
        options.set((prefix + ".name").c_str(), quv::toUtf8(record.name).c_str());
        if (record.primary)
            options.setInt("quv.monitor.primary", record.number);
    }
    return static_cast<int>(_records.size());
}

const QuvMonitorRecord* QuvMonitorList::findNumber(int number) const
{
    for (const QuvMonitorRecord& record : _records)
        if (record.number == number)
            return &record;
    return nullptr;
}

const QuvMonitorRecord* QuvMonitorList::findPrimary() const
{
    for (const QuvMonitorRecord& record : _records)
        if (record.primary)
            return &record;
    return nullptr;
}

const QuvMonitorRecord* QuvMonitorList::nearest(int x, int y) const
{
    const QuvMonitorRecord* best = nullptr;
    long long bestDistance = LLONG_MAX;
    for (const QuvMonitorRecord& record : _records)
    {
        long long distance = distanceSquared(record, x, y);
        if (distance < bestDistance)
        {
            best = &record;
            bestDistance = distance;
        }
    }
    return best;
}

std::string QuvMonitorList::rectangleText(const QuvMonitorRecord& record)
{
    return std::to_string(record.left) + " " + std::to_string(record.top) + " " +
           std::to_string(record.right - record.left) + " " + std::to_string(record.bottom - record.top);
}

bool enumerateMonitors(std::vector<quv::x11::Rect>& rectangles)
{
    quv::x11::ScreenDescription screen;
    if (!quv::x11::describeScreen(quv::x11::display(), screen))
        return false;
    if (!screen.randr)
        rectangles.push_back(screen.rootRect);
    for (const quv::x11::MonitorDescription& monitor : screen.monitors)
        rectangles.push_back(monitor.rect);
    return true;
}

namespace quv {

int getRefreshRate()
{
    quv::x11::ScreenDescription screen;
    quv::x11::describeScreen(quv::x11::display(), screen);
    return screen.refreshRate;
}

} // namespace quv
