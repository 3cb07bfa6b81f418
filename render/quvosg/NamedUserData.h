#pragma once
// Named user-data containers: engine data hung on library objects as a user
// object of the object's user-data container that is itself a user-data
// container, found by its name. Names compare exactly; the search runs over
// the user objects in index order. Missing containers give false or null.

#include <string>

namespace osg {
class Object;
class Referenced;
class UserDataContainer;
} // namespace osg

namespace quvosg {

// True when a user object of that name exists (of any type); false without a container.
bool hasNamedUserDataContainer(const osg::Object* object, const std::string& name);

// The first user object of that name that is a user-data container; null when none.
osg::UserDataContainer* getNamedUserDataContainer(const osg::Object* object, const std::string& name);

// The named container, or a new empty one of that name added to the object
// (whose container is made when missing); null for a null object.
osg::UserDataContainer* getOrCreateNamedUserDataContainer(osg::Object* object, const std::string& name);

// Adds an empty named container, a tag, unless a user object of that name exists.
void addNamedUserDataContainer(osg::Object* object, const std::string& name);

// Sets the user data of the named container, making the container when missing.
void setNamedUserData(osg::Object* object, const std::string& name, osg::Referenced* data);

// The user data of the named container as an osg::Object; null when either is missing.
osg::Object* getNamedUserData(const osg::Object* object, const std::string& name);

// Removes the first user object of that name; false when there was none.
bool removeNamedUserObject(osg::Object* object, const std::string& name);

} // namespace quvosg
