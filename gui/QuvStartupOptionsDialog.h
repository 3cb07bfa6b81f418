#pragma once
// The start-up options dialog that Quv::Init shows for init mode bit 0x10:
// boxes "&HMD" 0x80000, "&Fullscreen" 0x20, "&Stereo" 0x40, "&Tracker" 0x80,
// "Option &1" 0x100, "Option &2" 0x200 and a message field.

#include <string>

// Shows the dialog with its boxes set from the mode word; on OK returns the
// word with those six bits set exactly as ticked and `message` holding the
// typed text; on cancel returns the word unchanged and leaves `message` alone.
// Stand-in: the dialog is not built yet; the word comes back unchanged.
unsigned showStartupOptionsDialog(unsigned mode, std::string& message);
