#include "cluster/PyClusterClientEventHandler.h"

#include "core/Event.h"
#include "core/EventIds.h"

namespace {

// Separates a text box's old and new text in the payload.
const char TEXT_SEPARATOR = 0x1F;

const char* textOf(const quv::Event& event, const char* key)
{
    const char* text = event.getValueOr<const char*>(key, nullptr);
    return text ? text : "";
}

} // namespace

PyClusterClientEventHandler::PyClusterClientEventHandler(Sink sink) : _sink(std::move(sink)) {}

void PyClusterClientEventHandler::handleEvent(const quv::Event& event)
{
    _message = QuvClusterClientMessage();
    _payload.clear();
    if (event.id == FOCUS_MASTER_EVENT)
    {
        _message.kind = QuvClusterClientMessage::KIND_ACTIVATE_DISPLAY;
        _sink(_message, nullptr, 0);
        return;
    }
    std::int32_t* values = _message.values;
    float* reals = _message.reals;
    switch (event.id)
    {
    case KEYDOWN_EVENT:
    case KEYUP_EVENT:
        values[0] = event.getKey();
        break;
    case MOUSEDOWN_EVENT:
    case MOUSEUP_EVENT:
    case DOUBLE_CLICK_EVENT:
        values[0] = event.getButton();
        break;
    case MOUSEWHEEL_EVENT:
        reals[0] = static_cast<float>(event.getElapsed());
        break;
    case BUTTON_EVENT:
        values[0] = event.getId();
        values[1] = event.getButton();
        break;
    case SLIDER_EVENT:
        values[0] = event.getId();
        reals[0] = event.getValueOr<float>("pos", 0.0f);
        break;
    case TEXTBOX_EVENT:
        values[0] = event.getId();
        values[1] = event.getKey();
        _payload = std::string(textOf(event, "oldText")) + TEXT_SEPARATOR + textOf(event, "newText");
        break;
    case LIST_EVENT:
        values[0] = event.getId();
        values[1] = event.getValueOr<int>("oldSel", 0);
        values[2] = event.getValueOr<int>("newSel", 0);
        break;
    case WINDOW_SIZE_EVENT:
        values[0] = event.getDX();
        values[1] = event.getDY();
        break;
    case MOUSE_MOVE_EVENT:
        reals[0] = event.getX();
        reals[1] = event.getY();
        reals[2] = static_cast<float>(event.getDX());
        reals[3] = static_cast<float>(event.getDY());
        break;
    case KEY_CHAR_EVENT:
        // Up to three UTF-8 bytes, lowest byte first: the fourth stays 0, so
        // the master reads a terminated string.
        values[0] = event.getKey() & 0x00FFFFFF;
        reals[0] = static_cast<float>(event.getTime());
        break;
    default:
        return;
    }
    _message.kind = QuvClusterClientMessage::KIND_EVENT;
    _message.eventId = static_cast<std::uint32_t>(event.id);
    _sink(_message, reinterpret_cast<const unsigned char*>(_payload.data()), _payload.size());
    _payload.clear();
}
