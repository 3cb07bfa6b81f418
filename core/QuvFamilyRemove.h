#pragma once
// The common steps of the facade's family remove members.

#include "core/Quv.h"
#include "core/QuvIDTable.h"

#include <osg/ref_ptr>

// Takes the object with that id out of the family's table: the cluster
// handler hears of it, it leaves every resource context (REMOVE_EVENT, id -1)
// and the table's reference is released. False for an id that names nothing.
template <class T>
bool quvRemoveFromTable(Quv& engine, QuvIDTable<T>& table, int id)
{
    osg::ref_ptr<T> object = table.get(id);
    if (!object)
        return false;
    int type = object->GetObjectType();
    table.remove(id);
    quvidtable::reportRemoved(id, type);
    engine.ResourceContext_RemoveResource(object.get());
    return true;
}
