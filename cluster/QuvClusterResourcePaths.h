#pragma once
// Where synchronised resources come from and go to: the folder check of a
// master's script folder, the folder key that names its copy on the clients,
// and the clients' cache root.

#include <cstddef>
#include <string>

namespace QuvPython {

// SHA-1 of the bytes as 40 lower-case hexadecimal digits.
std::string Sha1Hex(const void* bytes, std::size_t length);
// The key of a master's script folder: SHA-1 over the UTF-16LE text of the
// folder's canonical absolute path (all of it); empty when the folder does
// not resolve.
std::string ResourceFolderKey(const std::string& folder);
// Whether the text is a folder key: exactly 40 lower-case hexadecimal digits.
bool IsResourceFolderKey(const std::string& text);
// Whether a script folder may be listed to the clients: not "/", not at or
// below the installation or a system folder, not the user's home, a user
// folder or a standard base folder (on canonical paths, compared exactly).
bool IsSyncableFolder(const std::string& folder);
// The clients' cache root: $XDG_CACHE_HOME (else $HOME/.cache) +
// "/Kelmiran/ClusterResource5", or, when neither is usable, $TMPDIR (else
// /tmp) + "/Kelmiran-<uid>/ClusterResource5"; without a trailing separator.
std::string ResourceCacheFolder();

} // namespace QuvPython
