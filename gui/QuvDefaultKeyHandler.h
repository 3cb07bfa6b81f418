#pragma once
// QuvDefaultKeyHandler: the built-in key handler, registered by Quv::Init for
// KEYDOWN_EVENT at priority -5 unless the init mode has bit 0x1000.
// Stand-in: the built-in key bindings and the help page are not built yet; the handler does nothing.

#include "core/EventHandler.h"

#include <string>

class QuvDefaultKeyHandler : public quv::EventHandler
{
public:
    // The help page name is the main window title followed by ".html".
    explicit QuvDefaultKeyHandler(const std::string& helpPage) : _helpPage(helpPage) {}

    // The help page the handler shows.
    const std::string& getHelpPage() const { return _helpPage; }

    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override {}

private:
    std::string _helpPage;
};
