#pragma once
// Finding the instance of a plug-in library that is already loaded, so that
// a further instance of the same library is made from it.

#include <osgDB/DynamicLibrary>

// The first live entry of the table, in id order, whose library has the
// module handle of the one just loaded and that the filter accepts; null
// when none.
template <class Table, class Filter>
auto loadedInstance(const Table& table, const osgDB::DynamicLibrary* library, Filter accept)
{
    decltype(table.get(0)) found = nullptr;
    table.forEach([&](int, auto* object) {
        if (!found && accept(*object) && object->getLibrary()->getHandle() == library->getHandle())
            found = object;
    });
    return found;
}
