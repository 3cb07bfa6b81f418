#include "gui/QuvHtmlViewerLink.h"

std::vector<std::string>& htmlViewerCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

namespace {

void record(const std::string& call) { htmlViewerCalls().push_back(call); }

std::string flag(bool on) { return on ? "1" : "0"; }

} // namespace

bool startHtmlViewer()
{
    static bool started = false;
    if (!started)
        record("start");
    started = true;
    return true;
}

void htmlViewerNavigate(const std::string& target) { record("navigate " + target); }

void htmlViewerSetSize(int width, int height) { record("size " + std::to_string(width) + " " + std::to_string(height)); }

void htmlViewerSetPosition(int x, int y) { record("position " + std::to_string(x) + " " + std::to_string(y)); }

void htmlViewerShow(bool show, bool allowEscape, bool grabFocus)
{
    record("show " + flag(show) + " " + flag(allowEscape) + " " + flag(grabFocus));
}

void htmlViewerHide() { record("hide"); }
