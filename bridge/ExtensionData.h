#pragma once
// The quv::Data record that commands hand to extensions, physics engines and
// other plug-ins, and the script object a callee may leave in it.

#include "bridge/CommandRecord.h"

namespace quv {
class Data;
}

namespace QuvPython {

// Adds "command" (param2), "message", "message_size", "x", "y", "z" and "w"
// (q) from the command record; keys the record already holds keep their
// values. The message pointer is the command record's: valid while it is.
void FillExtensionData(quv::Data& data, const QuvCommandRecord& record);

// The script object a callee left under "PythonReturnValue" (its reference
// passes to the caller and the key is removed, so it is handed over once);
// None when there is none. Needs the interpreter lock.
PyObject* ReturnValueOf(quv::Data& data);

} // namespace QuvPython
