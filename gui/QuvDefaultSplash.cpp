#include "gui/QuvDefaultSplash.h"

#include "core/QuvWindowMessageRegistry.h"
#include "platform/win/WinMessages.h"

QuvDefaultSplash::~QuvDefaultSplash() { releasePainter(); }

void QuvDefaultSplash::start(const quv::Data& data)
{
    if (_painter)
        return;
    const auto found = data.values.find("window");
    const quv::win::HWND window = quv::any_cast<quv::win::HWND>(found == data.values.end() ? quv::any() : found->second);
    _painter = new DrawImageEventHandler(window);
    _painter->setLines(_lines);
    QuvWindowMessageRegistry& registry = QuvWindowMessageRegistry::get();
    for (quv::win::UINT message : {quv::win::WM_PAINT, quv::win::WM_SIZE, quv::win::WM_MOVE, quv::win::WM_TIMER})
        registry.addHandler(message, _painter.get());
    _painter->attach();
}

void QuvDefaultSplash::stop(const quv::Data&) { releasePainter(); }

void QuvDefaultSplash::setStatus(const std::vector<std::string>& lines)
{
    _lines = lines.empty() ? std::vector<std::string>{std::string()} : lines;
    if (_painter)
        _painter->setLines(_lines);
}

void QuvDefaultSplash::releasePainter()
{
    if (!_painter)
        return;
    QuvWindowMessageRegistry::get().removeHandler(_painter.get());
    _painter->detach();
    _painter = nullptr;
}
