#pragma once
// Checks a model's bytes before a reader plug-in of the scene graph gets
// them. Some of those readers crash or never return on input they do not
// expect (a PLY header line without words, an index past the vertices, an
// .osgt string left open): the check of each such format refuses what its
// reader is known to mishandle and lets the rest through, so the reader
// still reports its own failures.
//
// Any thread: the readers run on the main thread and the loader's worker.

#include <cstddef>
#include <string>

namespace LoaderUtils {

// Why a model of the extension (lower case, without the dot) holding these
// bytes must not be read: one line for the log. Empty when it may be read,
// also for extensions without a check.
std::string modelRefusal(const std::string& extension, const char* bytes, std::size_t size);
// The same for a file; empty when it cannot be opened (the reader reports that).
std::string modelFileRefusal(const std::string& path);
// Whether files of the extension are checked at all.
bool hasModelCheck(const std::string& extension);

// The reason the last model read on this thread was refused, kept until the
// next `clearRefusal`: a caller that sees a read fail tells the user why.
const std::string& lastRefusal();
void noteRefusal(const std::string& reason);
void clearRefusal();

} // namespace LoaderUtils
