#pragma once
// The Win32 window and message functions the engine uses, in their Linux
// form. Every thread gets a message queue (MessageQueue) on first use. A
// message-only window belongs to the thread that created it: messages posted
// or sent to it go to that thread's queue and reach the window procedure when
// the thread takes them out. When a thread ends, its windows are forgotten and
// senders still waiting on its queue get 0.
//
// Window handles made here start at 0x40000000. X resource ids use at most 29
// bits, so such a handle never names an X window.

#include "platform/win/WinMessages.h"
#include "platform/win/WinTypes.h"

namespace quv {
namespace win {

// Registers a window class; false for an empty class name, a missing window
// procedure, or a name that is already registered.
bool RegisterClass(const WNDCLASS& windowClass);
// Forgets a window class; false when the name is not registered. Windows made
// from the class keep their procedure.
bool UnregisterClass(const std::u16string& className);

// Creates a message-only window of a registered class, owned by the calling
// thread, and sends it WM_CREATE with lParam pointing to a CREATESTRUCT that
// carries createParam. Returns the window, 0 when the class is not registered.
HWND CreateMessageWindow(const std::u16string& className, void* createParam);
// Sends WM_DESTROY to the window, then forgets it. False when the window does
// not exist or belongs to another thread.
bool DestroyWindow(HWND window);
// True while the window exists.
bool IsWindow(HWND window);
// The default handling of a message: WM_CLOSE destroys the window; every
// message gives 0.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Stores a pointer with the window (GWLP_USERDATA); nothing when the window
// does not exist.
void SetWindowUserData(HWND window, void* data);
// The pointer stored with the window; null when none was stored or the window
// does not exist.
void* GetWindowUserData(HWND window);

// Queues the message for the window's thread; false when the window does not
// exist or its thread has ended.
bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The window procedure's result for the message. On the window's own thread
// the procedure is called at once; from any other thread the message is
// queued behind those posted before it and the call blocks until the window's
// thread handled it. 0 when the window does not exist, or its thread ends
// before handling the message.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Waits for the next message of the calling thread's queue and takes it out.
// Returns 0 for WM_QUIT (wParam holding the exit code), 1 for any other
// message. Sent messages never come out: they are handed to their window
// procedure here, in queue order, while the call waits.
int GetMessage(MSG* msg);
// Like GetMessage without waiting: false when nothing is queued. With
// PM_NOREMOVE the message stays in the queue.
bool PeekMessage(MSG* msg, UINT removeFlags);
// Marks WM_QUIT with the exit code as pending for the calling thread; it comes
// out once no other message is queued.
void PostQuitMessage(int exitCode);
// Calls the procedure of the message's window with it; its result, 0 when the
// window does not exist.
LRESULT DispatchMessage(const MSG* msg);

} // namespace win
} // namespace quv
