#pragma once
// QuvCustomPlugin: a custom-node plug-in (object type 23) with the float data
// array it shares with scripts and the command record it is sent.
// Stand-in: loading the plug-in library and calling its entries are not built yet.

#include "core/Object.h"

#include <string>
#include <vector>

class QuvCustomPlugin : public quv::Object
{
public:
    // The command fields of the plug-in record.
    struct Command
    {
        int command = 0;
        char text[100] = {};
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    };

    // 23.
    int GetObjectType() const override { return 23; }

    // Fills the command fields; the text is cut to 99 characters and
    // terminated (null gives the empty text).
    void setCommand(int command, const char* text, float a, float b, float c, float d);
    // The command fields as last set.
    const Command& getCommand() const { return _command; }
    // Sends the command record to the plug-in.
    void sendCommand() {}

    // The float data array (null while empty) and its length.
    const float* getData() const { return _data.empty() ? nullptr : _data.data(); }
    int getDataCount() const { return static_cast<int>(_data.size()); }
    // Replaces the data array, as the plug-in fills it.
    void setData(std::vector<float> data) { _data = std::move(data); }

protected:
    ~QuvCustomPlugin() override = default;

private:
    Command _command;
    std::vector<float> _data;
};
