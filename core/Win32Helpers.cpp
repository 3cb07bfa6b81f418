#include "core/Win32Helpers.h"

#include "platform/Encoding.h"
#include "platform/ModuleBase.h"
#include "platform/x11/WindowActivation.h"
#include "platform/x11/X11Display.h"

#include <algorithm>

namespace quv {

namespace {

const std::size_t kBaseBlockSize = 128;
const std::size_t kMaxEDIDSize = 1024;
const std::size_t kDescriptorOffsets[4] = {54, 72, 90, 108};
const std::size_t kDescriptorTextOffset = 5;
const std::size_t kDescriptorTextSize = 13;
const std::uint8_t kMonitorNameTag = 0xFC;

// The monitor name of a display descriptor; false for any other descriptor.
bool descriptorName(const std::uint8_t* block, std::string& name)
{
    if (block[0] != 0 || block[1] != 0 || block[3] != kMonitorNameTag)
        return false;
    const std::uint8_t* text = block + kDescriptorTextOffset;
    const std::uint8_t* end = std::find(text, text + kDescriptorTextSize, '\n');
    name.assign(text, end);
    return true;
}

} // namespace

win::HMODULE getModuleHandle()
{
    return platform::moduleBaseOf(reinterpret_cast<const void*>(&getModuleHandle));
}

bool activateWindow(win::HWND window)
{
    return x11::activateWindow(x11::display(), window);
}

win::HRESULT setDesktopComposition(bool)
{
    return 0;
}

bool readMonitorEDID(const std::uint8_t* edid, std::size_t size, QuvMonitorEDID& monitor)
{
    monitor = QuvMonitorEDID();
    if (!edid || size < kBaseBlockSize || size > kMaxEDIDSize)
        return false;
    monitor.widthCm = edid[21];
    monitor.heightCm = edid[22];
    std::string name;
    for (std::size_t offset : kDescriptorOffsets)
        if (descriptorName(edid + offset, name))
            monitor.name = toWide(name);
    return true;
}

} // namespace quv
