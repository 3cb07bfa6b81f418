#pragma once
// The publish manifest "__quvresources__.xml" written after a capture run:
// the script, the publishing options and every file the script needs, as the
// module quv's _GetDependencies sorts them from the captured files and the
// process's loaded modules.

#include <string>

namespace QuvPython {
// Writes the manifest into $TEMP (else the working folder), replacing the
// file by a rename. Writes nothing when quv has no callable _GetDependencies,
// its result is not a tuple of three lists, or the file cannot be made;
// never reports a failure. Takes the interpreter lock.
void WritePublishManifest(const std::string& scriptPath, unsigned flags);
} // namespace QuvPython
