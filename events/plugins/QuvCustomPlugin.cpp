#include "events/plugins/QuvCustomPlugin.h"

#include "events/plugins/PluginText.h"

void QuvCustomPlugin::setCommand(int command, const char* text, float a, float b, float c, float d)
{
    PluginText::fillCommand(_command.command, _command.text, _command.values, command, text, a, b, c, d);
}
