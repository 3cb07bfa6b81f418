#pragma once
// The start-up options dialog that Quv::Init shows for init mode bit 0x10:
// boxes "&HMD" 0x80000, "&Fullscreen" 0x20, "&Stereo" 0x40, "&Tracker" 0x80,
// "Option &1" 0x100, "Option &2" 0x200 and a message field.

#include <string>

// Shows the dialog (a window titled "Quvane options" on the shared X
// connection, centred on the screen, with its own loop) with its boxes set
// from the mode word. On OK returns only the ticked boxes' bits and puts the
// typed text (UTF-8) in `message`; on cancel, or without a display, returns
// the word unchanged and leaves `message` alone.
unsigned showStartupOptionsDialog(unsigned mode, std::string& message);
