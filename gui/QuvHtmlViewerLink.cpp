#include "gui/QuvHtmlViewerLink.h"

#include "core/Quv.h"
#include "core/QuvGlobalState.h"
#include "gui/HtmlViewerQueue.h"
#include "platform/PathUtils.h"
#include "platform/ipc/HeldProcess.h"
#include "platform/ipc/SpawnProcess.h"

#include <osg/Notify>

#include <cstdio>
#include <vector>

namespace {

struct Link
{
    HtmlViewerQueue queue;
    long viewer = 0; // the child's process id; 0 when none runs
};

Link& link()
{
    static Link state;
    return state;
}

// Forgets a viewer that has ended (collecting it).
void collectEndedViewer(Link& l)
{
    if (l.viewer > 0 && quv::ipc::reapChild(l.viewer))
        l.viewer = 0;
}

// The window id as the viewer reads it: 16 upper-case hexadecimal digits.
std::string windowArgument(unsigned long window)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016lX", window);
    return text;
}

void failed() { osg::notify(osg::FATAL) << "** ERROR: Failed to create html viewer" << std::endl; }

} // namespace

std::string htmlViewerQueueName() { return "Quvane5_x64HTMLIPC_" + std::to_string(quv::ipc::currentProcessId()); }

bool startHtmlViewer()
{
    Link& l = link();
    collectEndedViewer(l);
    if (l.viewer > 0)
        return true;
    const std::string name = htmlViewerQueueName();
    if (!l.queue.isOpen() && !l.queue.open(name))
    {
        failed();
        return false;
    }
    Quv* engine = Quv::instance();
    const std::string program =
        quv::joinPath(engine ? engine->Resource_GetQuvanePath() : std::string(), "bin/QuvHTMLViewer");
    QuvGlobalState::get().addCapturedResource(program);
    const unsigned long window = engine ? engine->Display_GetWindow() : 0;
    int error = 0;
    const long pid = quv::ipc::spawnProcess(program, {program, windowArgument(window), name}, error);
    if (pid <= 0)
    {
        failed();
        return false;
    }
    l.viewer = pid;
    return true;
}

// The commands of a show wait for the queue with other script threads let in.
constexpr HtmlViewerQueue::Waiting kShowing = HtmlViewerQueue::Waiting::LettingOthersRun;

void htmlViewerSetPosition(int x, int y) { link().queue.push(1, x, y, std::string(), kShowing); }

void htmlViewerSetSize(int width, int height) { link().queue.push(2, width, height, std::string(), kShowing); }

void htmlViewerShow(bool visible, bool allowEscape, bool grabFocus)
{
    // Any window of the user may take the focus on X: nothing to allow first.
    link().queue.push(3, visible ? 1 : 0, (allowEscape ? 1 : 0) + (grabFocus ? 2 : 0), std::string(), kShowing);
}

void htmlViewerHide()
{
    HtmlViewerQueue& queue = link().queue;
    queue.clear();
    queue.push(4, 0, 0);
}

void htmlViewerNavigate(const std::string& page)
{
    HtmlViewerQueue& queue = link().queue;
    queue.clear(kShowing);
    queue.push(5, 0, 0, page, kShowing);
}

void closeHtmlViewer()
{
    Link& l = link();
    if (l.queue.isOpen())
    {
        l.queue.clear();
        l.queue.push(6, 0, 0);
        l.queue.close();
    }
    collectEndedViewer(l);
    l.viewer = 0;
}
