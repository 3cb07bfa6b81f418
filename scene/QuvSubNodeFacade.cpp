// The facade members that hand out objects found inside a node: sub-node
// handles, transform linkables and texture handles.

#include "core/Quv.h"

#include "effects/textures/QuvTexture.h"
#include "effects/textures/QuvTextureData.h"
#include "render/QuvTransformNodeLinkable.h"
#include "scene/FindNamedNodeVisitor.h"
#include "scene/GetTextureVisitor.h"
#include "scene/NodeQueries.h"
#include "scene/QuvChild.h"
#include "scene/QuvFacadeLookup.h"

#include <osg/Image>
#include <osg/Notify>

namespace {

int linkableFailed(const std::string& why)
{
    osg::notify(osg::FATAL) << "** ERROR: Transform linkable failed (" << why << ")" << std::endl;
    return -1;
}

} // namespace

int Quv::Node_GetChild(int id, const char* name, int flags)
{
    QuvNode* owner = quvFindNode(id);
    if (!owner || !name || !*name)
        return -1;
    const bool replacing = (flags & 1) != 0;
    const std::string searchName = replacing ? std::string(name) : QuvChild::HANDLE_PREFIX + std::string(name);
    const int existing = findNamedQuvaneNodeId(owner->getModel(), searchName);
    if (engineContext().nodes.valid(existing))
        return existing;

    osg::ref_ptr<QuvNode> handle = owner->GetChild(name, flags);
    if (!handle)
    {
        osg::notify(osg::FATAL) << "** ERROR: Could not find child with name '" << name << "'" << std::endl;
        return -1;
    }
    if (engineContext().nodes.get(handle->GetID()) == handle.get())
        return handle->GetID();

    QuvTransform* transform = handle->getTransform();
    if (transform->getName().empty())
        transform->setName(QuvChild::HANDLE_PREFIX + std::string(name));
    if (owner->GetOrthoMode() != 0)
        handle->SetOrtho(2);
    addChildWithoutCycle(handle->getModel(), transform);
    handle->SetFilename(owner->GetFilename());
    ResourceContext_AddResource(handle.get());
    return engineContext().nodes.addObject(handle.get());
}

int Quv::Node_GetTransformLinkable(int id, const char* name)
{
    QuvNode* node = quvFindNode(id);
    if (!node)
        return linkableFailed("node is invalid");
    if (!name || !*name)
        return linkableFailed("name is invalid");
    int found = -1;
    engineContext().linkables.forEach([&](int linkableId, quv::Object* object) {
        auto* linkable = dynamic_cast<QuvTransformNodeLinkable*>(object);
        if (found == -1 && linkable && linkable->getNode() == node && linkable->getName() == name)
            found = linkableId;
    });
    if (found != -1)
        return found;
    if (!findNamedTransform(node->getModel(), name))
        return linkableFailed("'" + std::string(name) + "' does not refer to a transform node");
    osg::ref_ptr<QuvTransformNodeLinkable> linkable = new QuvTransformNodeLinkable(node, name);
    return Linkable_Add(linkable.get());
}

int Quv::Node_GetTexture(int id, int& kind, const char* name, int unit, int flags)
{
    kind = 0;
    QuvNode* node = quvFindNode(id);
    if (!node)
        return -1;
    if (flags < 0)
        flags = node->GetOpMode();
    osg::Node* start = (flags & 0x10) ? node->getTransform() : node->getModel();
    osg::ref_ptr<osg::Texture> texture = getNodeTexture(start, name ? name : "", flags, unit);
    if (!texture)
        return -1;
    if (const auto* mark = dynamic_cast<const QuvTextureData*>(texture->getUserData()))
        if (Tex_Get(mark->id, mark->kind))
        {
            kind = mark->kind;
            return mark->id;
        }
    osg::ref_ptr<QuvTexture> handle = new QuvTexture;
    handle->SetTexture(texture.get());
    if (texture->getNumImages() > 0 && texture->getImage(0))
        handle->SetFilename(texture->getImage(0)->getFileName().c_str());
    ResourceContext_AddResource(handle.get());
    return engineContext().textures.addObject(handle.get());
}
