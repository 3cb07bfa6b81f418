#pragma once
// The link to the HTML viewer, a child process that shows a page over the
// main window and takes numbered commands.
// Stand-in: no process is started; each call appends its name and arguments
// to htmlViewerCalls(), which tests read.

#include <string>
#include <vector>

// Starts the viewer process once; whether it runs.
bool startHtmlViewer();
// Command 5: shows the path or URL.
void htmlViewerNavigate(const std::string& target);
// Command 2.
void htmlViewerSetSize(int width, int height);
// Command 1.
void htmlViewerSetPosition(int x, int y);
// Command 3.
void htmlViewerShow(bool show, bool allowEscape, bool grabFocus);
// Command 4.
void htmlViewerHide();
// Every call so far, one line each ("navigate <target>", "size <w> <h>", ...).
std::vector<std::string>& htmlViewerCalls();
