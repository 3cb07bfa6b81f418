#include "events/plugins/QuvCustomPlugin.h"

#include <cstring>

void QuvCustomPlugin::setCommand(int command, const char* text, float a, float b, float c, float d)
{
    _command.command = command;
    std::strncpy(_command.text, text ? text : "", sizeof(_command.text) - 1);
    _command.text[sizeof(_command.text) - 1] = '\0';
    _command.values[0] = a;
    _command.values[1] = b;
    _command.values[2] = c;
    _command.values[3] = d;
}
