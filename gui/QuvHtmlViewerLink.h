#pragma once
// The link to the HTML viewer, a program of the installation
// (bin/QuvHTMLViewer) that the engine starts as a child on first use and
// drives through a command queue in shared memory (HtmlViewerQueue.h) named
// after the engine's process id. The engine only writes commands. Every
// command does nothing while the queue is not open. Main thread. The
// commands of a show (navigate, size, position, show) let other script
// threads run while they wait for the queue's lock; hiding and closing,
// which the engine's shutdown uses, hold them.

#include <string>

// The queue's name: "Quvane5_x64HTMLIPC_" and this process's id.
std::string htmlViewerQueueName();
// Opens the queue (when not open) and starts the viewer with the main
// window's id and the queue's name, unless it runs. A viewer that has ended
// is collected and started again. On failure logs "** ERROR: Failed to create
// html viewer" and answers false; the next call tries again.
bool startHtmlViewer();
// Command 1: places the viewer at (x, y).
void htmlViewerSetPosition(int x, int y);
// Command 2: sizes it.
void htmlViewerSetSize(int width, int height);
// Command 3: shows (visible) or not, with bit 0 "Escape closes" and bit 1 "takes the focus".
void htmlViewerShow(bool visible, bool allowEscape, bool grabFocus);
// Clears the queue, then command 4.
void htmlViewerHide();
// Clears the queue, then command 5 with the page (a path or URL, UTF-8).
void htmlViewerNavigate(const std::string& page);
// Clears the queue, pushes command 6 and closes it (removing both names);
// collects the viewer when it has ended, without waiting for it.
void closeHtmlViewer();
