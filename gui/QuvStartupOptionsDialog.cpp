#include "gui/QuvStartupOptionsDialog.h"

// Stand-in: the dialog is not built yet, so it behaves as if cancelled.
unsigned showStartupOptionsDialog(unsigned mode, std::string&) { return mode; }
