#include "render/quvosg/NamedUserData.h"

#include <osg/UserDataContainer>

namespace quvosg {

namespace {

// Index of the first user object of that name, or the container's count when none.
unsigned int findUserObject(const osg::UserDataContainer* container, const std::string& name)
{
    const unsigned int count = container->getNumUserObjects();
    for (unsigned int i = 0; i < count; ++i)
    {
        const osg::Object* object = container->getUserObject(i);
        if (object && object->getName() == name)
            return i;
    }
    return count;
}

} // namespace

bool hasNamedUserDataContainer(const osg::Object* object, const std::string& name)
{
    const osg::UserDataContainer* container = object ? object->getUserDataContainer() : nullptr;
    return container && findUserObject(container, name) < container->getNumUserObjects();
}

osg::UserDataContainer* getNamedUserDataContainer(const osg::Object* object, const std::string& name)
{
    const osg::UserDataContainer* container = object ? object->getUserDataContainer() : nullptr;
    if (!container)
        return nullptr;
    const unsigned int count = container->getNumUserObjects();
    for (unsigned int i = 0; i < count; ++i)
    {
        osg::Object* user = const_cast<osg::Object*>(container->getUserObject(i));
        if (user && user->getName() == name)
        {
            if (auto* named = dynamic_cast<osg::UserDataContainer*>(user))
                return named;
        }
    }
    return nullptr;
}

osg::UserDataContainer* getOrCreateNamedUserDataContainer(osg::Object* object, const std::string& name)
{
    if (!object)
        return nullptr;
    if (osg::UserDataContainer* existing = getNamedUserDataContainer(object, name))
        return existing;
    osg::ref_ptr<osg::DefaultUserDataContainer> created = new osg::DefaultUserDataContainer;
    created->setName(name);
    object->getOrCreateUserDataContainer()->addUserObject(created.get());
    return created.get();
}

void addNamedUserDataContainer(osg::Object* object, const std::string& name)
{
    if (object && !hasNamedUserDataContainer(object, name))
        getOrCreateNamedUserDataContainer(object, name);
}

void setNamedUserData(osg::Object* object, const std::string& name, osg::Referenced* data)
{
    if (osg::UserDataContainer* container = getOrCreateNamedUserDataContainer(object, name))
        container->setUserData(data);
}

osg::Object* getNamedUserData(const osg::Object* object, const std::string& name)
{
    osg::UserDataContainer* container = getNamedUserDataContainer(object, name);
    return container ? dynamic_cast<osg::Object*>(container->getUserData()) : nullptr;
}

bool removeNamedUserObject(osg::Object* object, const std::string& name)
{
    osg::UserDataContainer* container = object ? object->getUserDataContainer() : nullptr;
    if (!container)
        return false;
    const unsigned int index = findUserObject(container, name);
    if (index >= container->getNumUserObjects())
        return false;
    container->removeUserObject(index);
    return true;
}

} // namespace quvosg
