#pragma once
// QuvMonitorList: the monitors of the desktop as the engine numbers them,
// one process-wide list rebuilt by Quv::updateMonitorOptions and read by the
// display facade (fullscreen monitor by number, name or as primary).
//
// Numbers follow the order of the screen's outputs (1 for the first output
// with a monitor attached, also a switched-off one), whatever monitor is
// primary, so that a script's monitor 2 stays monitor 2 when the primary
// changes. One record per output a monitor shows (two cloned outputs give
// two records with one rectangle); a monitor without outputs gets number 0.
// The list is sorted by number. Main thread only.

#include "platform/x11/Monitors.h"

#include <string>
#include <vector>

class QuvOptions;

// One monitor.
struct QuvMonitorRecord
{
    bool primary = false;
    int number = 0;                              // 1-based; 0 when it could not be numbered
    int left = 0, top = 0, right = 0, bottom = 0; // on the virtual screen
    std::u16string name;                         // EDID name, else the output's, else the monitor's
};

class QuvMonitorList
{
public:
    // The process-wide list (empty until the first rebuild).
    static QuvMonitorList& get();

    // Rebuilds the list from the shared connection's screen; false (and an
    // empty list) without a display.
    bool enumerateMonitorRecords();
    // Rebuilds the list from a description of the screen.
    void build(const quv::x11::ScreenDescription& screen);
    // Publishes the "quv.monitor." options of the list; returns the record count.
    int publish(QuvOptions& options) const;

    const std::vector<QuvMonitorRecord>& records() const { return _records; }
    // The virtual screen (x, y, width, height) as last read.
    const quv::x11::Rect& virtualScreen() const { return _virtualScreen; }
    // The refresh rate of the primary monitor in Hz; 0 when unknown.
    int refreshRate() const { return _refreshRate; }
    // The record with the number, the first primary one; null when none.
    const QuvMonitorRecord* findNumber(int number) const;
    const QuvMonitorRecord* findPrimary() const;
    // The record whose rectangle holds the point, else the nearest; null
    // for an empty list.
    const QuvMonitorRecord* nearest(int x, int y) const;
    // "left top width height" as decimal integers.
    static std::string rectangleText(const QuvMonitorRecord& record);

private:
    std::vector<QuvMonitorRecord> _records;
    quv::x11::Rect _virtualScreen;
    int _refreshRate = 0;
};

// Appends the rectangle of every monitor to the list (the splash window
// centres on them); false without a display.
bool enumerateMonitors(std::vector<quv::x11::Rect>& rectangles);

namespace quv {
// The refresh rate of the primary monitor's mode in Hz; 0 when unknown.
int getRefreshRate();
} // namespace quv
