#include "core/ErrorState.h"

ErrorState& ErrorState::get()
{
    static ErrorState record;
    return record;
}

int ErrorState::takeLastError()
{
    int code = _lastError;
    _lastError = 0;
    return code;
}

std::string ErrorState::getString(int code) const
{
    switch (code)
    {
    case 0: return "No error";
    case 1: return _customMessage;
    case 2: return "Invalid object ID";
    case 3: return "Invalid object type";
    case 4: return "Failed to load file";
    case 5: return "Graphics window not created";
    case 6: return "Invalid parameter";
    case 7: return "Failed to create object";
    case 8: return "Graphics window is already created";
    default: return "Invalid error code";
    }
}
