#pragma once
// QuvCommandRecord: the record every script command travels in, from
// _quvcore._ipcSend, the development environment's command block or the
// cluster master, to the handler of its command number.

#include "core/FloatToInt.h"

#include <cstdint>

typedef struct _object PyObject;

struct QuvCommandRecord
{
    std::int32_t command = 0; // 0..405
    std::int32_t param1 = 0;  // mostly an object id or a selector
    std::int32_t param2 = 0;  // also carries unsigned 32-bit masks as their bit pattern
    // x, y, z and q stay four consecutive floats: command 340 carries two
    // doubles in their bytes.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float q = 0.0f;
    // Not owned; valid while the handler runs and followed by a zero byte.
    const char* message = nullptr;
    std::int32_t messageSize = 0;
};

namespace QuvPython {

// A command handler: a new reference to the command's result (None when it
// has none), or null with a script error set.
using CommandHandler = PyObject* (*)(const QuvCommandRecord& record);

// A record float as an int: truncated toward zero, saturated at the int
// range, 0 for NaN (a plain cast of those is undefined).
inline int toInt(float value) { return quv::truncateToInt(value); }

// A record float as a bool: whether it differs from 0.
inline bool toBool(float value) { return value != 0.0f; }

} // namespace QuvPython
