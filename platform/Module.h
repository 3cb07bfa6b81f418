#pragma once
// Where the running program and its shared objects live on disk.

#include <string>
#include <vector>

namespace quv {
namespace platform {

// Full path of the running program's executable; empty when it cannot be read.
std::string executablePath();

// A path that opens the running program's own executable file, also after
// the file was moved or deleted since the program started.
const char* executableFile();

// The real paths of the shared objects loaded into the process, in load order,
// without the executable and files that are not on disk (the kernel's vdso).
std::vector<std::string> loadedModulePaths();

// Path of the loaded file (shared object or the executable) that holds the
// address, as the dynamic loader recorded it; empty when no loaded file holds it.
std::string modulePathOf(const void* address);

// The address the dynamic loader finds for the exported name in the global
// scope (the first loaded module that exports it); null when none does.
void* globalSymbol(const char* name);

} // namespace platform
} // namespace quv
