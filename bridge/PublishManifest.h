#pragma once
// The publish manifest "__quvresources__.xml" written after a capture run.

#include <string>

namespace QuvPython {
// Writes the manifest of the resources captured while the script ran.
void WritePublishManifest(const std::string& scriptPath, unsigned flags);
} // namespace QuvPython
