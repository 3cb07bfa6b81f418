#pragma once
// Runs a reader plug-in of the scene graph so that an exception it lets out
// fails that one read instead of ending the process: the DXF reader, for one,
// throws std::out_of_range on a file of one blank line.
//
// Any thread, like the readers themselves.

#include "scene/checks/ModelChecks.h"

#include <osgDB/ReaderWriter>

#include <exception>
#include <string>

namespace LoaderUtils {

// `read()` gives the reader's ReadResult. When it throws, the read fails with
// ERROR_IN_READING_FILE and the reason is noted (see `lastRefusal`).
template <typename Read>
osgDB::ReaderWriter::ReadResult readGuarded(const std::string& extension, Read read)
{
    try
    {
        return read();
    }
    catch (const std::exception& e)
    {
        noteRefusal("The " + extension + " reader gave up with an exception: " + e.what());
    }
    catch (...)
    {
        noteRefusal("The " + extension + " reader gave up with an exception");
    }
    return osgDB::ReaderWriter::ReadResult(osgDB::ReaderWriter::ReadResult::ERROR_IN_READING_FILE);
}

} // namespace LoaderUtils
