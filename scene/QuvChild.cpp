#include "scene/QuvChild.h"

#include "core/MatrixUtils.h"
#include "render/quvosg/GraphUtils.h"
#include "scene/FindNamedNodeVisitor.h"
#include "scene/PostCopyVisitor.h"
#include "scene/QuvCopyFlags.h"
#include "scene/QuvLight.h"
#include "scene/QuvLightHandler.h"
#include "scene/QuvObjectData.h"

#include <osg/LightSource>
#include <osg/Notify>
#include <osg/Transform>

#include <array>
#include <vector>

namespace {

bool isReplaceable(const osg::Node& node)
{
    static const std::array<std::string, 4> classes = {"osg::Group", "osg::MatrixTransform",
                                                       "osg::PositionAttitudeTransform", "quv::QuvTransform"};
    if (!node.asGroup())
        return false;
    const std::string name = std::string(node.libraryName()) + "::" + node.className();
    for (const std::string& c : classes)
        if (c == name)
            return true;
    return false;
}

// Puts the replacement where the node was, under every parent it has.
void splice(osg::Node& node, osg::Node* replacement)
{
    const osg::Node::ParentList parents = node.getParents();
    osg::ref_ptr<osg::Node> held = &node;
    for (osg::Group* parent : parents)
        parent->replaceChild(&node, replacement);
}

} // namespace

QuvChild::QuvChild() = default;

QuvChild::QuvChild(QuvTransform* transform) : QuvNode(transform) {}

QuvChild::~QuvChild() = default;

void QuvChild::SetFilename(const char* fileName)
{
    QuvNode::SetFilename(fileName);
    SetObjectName(fileName);
}

int QuvChild::GetType() const
{
    return 0;
}

void QuvChild::shareContentWith(QuvChild& target, bool copy) const
{
    osg::ref_ptr<osg::Node> content =
        copy ? cloneSceneGraph(_model.get(), osg::CopyOp(kModelCopyFlags)) : _model.get();
    if (!content || _model != _transform)
    {
        target._model = content;
        return;
    }
    // A replacing handle is its own model: the new node's own transform takes
    // over the children instead.
    QuvTransform* own = target._transform.get();
    osg::Group* source = content->asGroup();
    for (unsigned i = 0; i < source->getNumChildren(); ++i)
        own->addChild(source->getChild(i));
    target._model = own;
}

QuvNode* QuvChild::Copy()
{
    osg::ref_ptr<QuvChild> copy = new QuvChild;
    shareContentWith(*copy, true);
    return copy.release();
}

QuvNode* QuvChild::Clone()
{
    osg::ref_ptr<QuvChild> clone = new QuvChild;
    shareContentWith(*clone, false);
    return clone.release();
}

QuvNode* QuvChild::rewrapHandle(const std::string& name)
{
    auto* handle = dynamic_cast<QuvTransform*>(findNamedNode(_model.get(), HANDLE_PREFIX + name));
    if (!handle || dynamic_cast<const QuvNodeData*>(handle->getUserData()))
        return nullptr;
    for (unsigned i = 0; i < handle->getNumChildren(); ++i)
    {
        osg::Node* child = handle->getChild(i);
        if (child->getName() == name)
        {
            osg::ref_ptr<QuvChild> result = new QuvChild(handle);
            result->_model = child;
            return result.release();
        }
    }
    return nullptr;
}

QuvNode* QuvChild::replacingHandle(osg::Node& found, const std::string& name)
{
    if (!isReplaceable(found))
    {
        osg::notify(osg::FATAL) << "** ERROR: Cannot replace child ('" << name
                                << "' does not refer to a group or transform node)" << std::endl;
        return nullptr;
    }
    osg::ref_ptr<QuvChild> result = new QuvChild;
    QuvTransform* transform = result->_transform.get();
    osg::Group* group = found.asGroup();
    for (unsigned i = 0; i < group->getNumChildren(); ++i)
        transform->addChild(group->getChild(i));
    result->_model = transform;
    quvosg::copyNodeProperties(&found, transform);
    if (osg::Transform* matrixNode = found.asTransform())
        transform->setMatrix(MatrixUtils::getTransformMatrix(*matrixNode), 0);
    return result.release();
}

QuvNode* QuvChild::GetChild(const char* name, int flags)
{
    const std::string wanted = name ? name : "";
    const bool replacing = (flags & 1) != 0;
    if (!replacing)
        if (QuvNode* handle = rewrapHandle(wanted))
            return handle;
    osg::ref_ptr<osg::Node> found = findNamedNode(_model.get(), wanted);
    if (!found || found == _model)
        return nullptr;
    osg::ref_ptr<QuvNode> result = replacing ? replacingHandle(*found, wanted) : nullptr;
    if (!replacing)
    {
        if (auto* lightSource = dynamic_cast<osg::LightSource*>(found.get()))
            result = QuvLightHandler::instance().getLight(lightSource);
        if (!result)
        {
            osg::ref_ptr<QuvChild> wrapper = new QuvChild;
            wrapper->_model = found;
            result = wrapper;
        }
    }
    if (!result)
        return nullptr;
    if (!result->getTransform()->containsNode(found.get()))
        splice(*found, result->getTransform());
    return result.release();
}
