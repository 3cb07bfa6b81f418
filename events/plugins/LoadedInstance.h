#pragma once
// Finding the instance of a plug-in library that is already loaded, so that
// a further instance of the same library is made from it.

#include <osgDB/DynamicLibrary>

// The first live entry of the table, in id order, whose library has the
// module handle of the one just loaded; null when none.
template <class Table>
auto loadedInstance(const Table& table, const osgDB::DynamicLibrary* library)
{
    decltype(table.get(0)) found = nullptr;
    table.forEach([&](int, auto* object) {
        if (!found && object->getLibrary()->getHandle() == library->getHandle())
            found = object;
    });
    return found;
}
