#include "events/plugins/PluginText.h"

#include "platform/StringUtils.h"

#include <cstring>
#include <string>

namespace PluginText {

void copyCut(char* field, std::size_t capacity, const char* text)
{
    if (capacity == 0)
        return;
    std::strncpy(field, text ? text : "", capacity - 1);
    field[capacity - 1] = '\0';
}

void fillName(char (&field)[32], const char* libraryName)
{
    std::string name = libraryName ? libraryName : "";
    const std::string::size_type slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    copyCut(field, sizeof(field), quv::toLower(name).c_str());
}

void fillCommand(int& commandField, char (&textField)[100], float (&paramFields)[4], int command, const char* text,
                 float p0, float p1, float p2, float p3)
{
    commandField = command;
    copyCut(textField, sizeof(textField), text);
    paramFields[0] = p0;
    paramFields[1] = p1;
    paramFields[2] = p2;
    paramFields[3] = p3;
}

} // namespace PluginText
