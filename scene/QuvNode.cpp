#include "scene/QuvNode.h"

#include "core/Quv.h"
#include "core/QuvGlobalState.h"
#include "events/physics/QuvPhysicsHost.h"
#include "scene/FindNamedNodeVisitor.h"
#include "scene/NodeTransformSupply.h"
#include "scene/NodeQueries.h"
#include "scene/QuvNodePrivate.h"
#include "scene/QuvObjectData.h"
#include "scene/QuvTextNodeInterface.h"

#include <osg/Geode>
#include <osg/Notify>
#include <osg/ValueObject>

namespace {

int configuredOpMode()
{
    const QuvOptions* options = QuvGlobalState::get().options.get();
    return options ? options->getInt("quv.node.op_mode", 4) : 4;
}

} // namespace

QuvNode::QuvNode() : _transform(quv::newNodeTransform()), _private(new QuvNodePrivate)
{
    attachTransform();
}

QuvNode::QuvNode(QuvTransform* transform) : _transform(transform), _private(new QuvNodePrivate)
{
    attachTransform();
}

void QuvNode::attachTransform()
{
    _private->opMode = configuredOpMode();
    _transform->setDataVariance(osg::Object::DYNAMIC);
    _transform->addObserver(this);
}

QuvNode::~QuvNode()
{
    _transform->removeObserver(this);
    _transform->setUserData(nullptr);
    leavePhysicsAncestors();
    _private.reset();
    _transform = nullptr;
    _model = nullptr;
}

int QuvNode::GetObjectType() const
{
    return 1;
}

void QuvNode::SetID(int id)
{
    quv::Linkable::SetID(id);
    _transform->setUserData(new QuvNodeData(_id, QuvNodeData::TARGET));
}

void QuvNode::Remove()
{
    _transform->removeObserver(this);
    _transform->setUserData(nullptr);
    _id = -1;
}

void QuvNode::SetObjectActive(bool active)
{
    _active = active;
    _transform->setTraverseChildren(_private->visible && _active);
    applyPhysicsEnabled();
}

int QuvNode::getLinkableType() const
{
    return 0;
}

int QuvNode::getSourceType() const
{
    return 7;
}

int QuvNode::getDestType() const
{
    return 7;
}

bool QuvNode::getPosition(float* out, int mode)
{
    GetPosition(out, mode);
    return true;
}

bool QuvNode::getOrientation(float* out, int mode)
{
    GetQuat(out, mode);
    return true;
}

bool QuvNode::getScale(float* out, int mode)
{
    GetScale(out, mode);
    return true;
}

void QuvNode::SetFilename(const char* fileName)
{
    _private->fileName = fileName ? fileName : "";
}

void QuvNode::Reset()
{
    _transform->reset();
    // The transform's reset shows the subgraph; a hidden or inactive node
    // must stay hidden.
    _transform->setTraverseChildren(_private->visible && _active);
    SetScale(1.0f, 1.0f, 1.0f, 0);
    _private->physicsEnabled = true;
    _private->dynamicsEnabled = true;
    _private->contactsEnabled = true;
    _private->collideEventsEnabled = false;
    // The physics engine lets go of the body first, so that it no longer
    // collides under this node's id; then the node releases it and leaves the
    // registry. The host is given the node itself: the id may name another
    // node in the current context, which need not be this node's.
    if (_private->physicsNode)
        QuvPhysicsHost::get().removeNode(*this);
    SetPhysicsNode(nullptr);
}

QuvNode* QuvNode::Copy()
{
    return nullptr;
}

QuvNode* QuvNode::Clone()
{
    return nullptr;
}

QuvNode* QuvNode::GetChild(const char* /*name*/, int /*flags*/)
{
    return nullptr;
}

void QuvNode::AddChildNode(osg::Node* child, const char* name)
{
    if (!name || !*name)
    {
        addChildWithoutCycle(child, _transform.get());
        return;
    }
    osg::Node* target = findNamedNode(_model.get(), name);
    if (!target)
    {
        osg::notify(osg::WARN) << "** WARNING: Could not find subchild with name: '" << name << "'"
                               << std::endl;
        return;
    }
    // OpenSceneGraph 3.6 makes a geode a group of drawables; it is still no
    // place for nodes.
    osg::Group* group = target->asGeode() ? nullptr : target->asGroup();
    if (!group)
    {
        osg::notify(osg::WARN) << "** WARNING: Node '" << name
                               << "' is not a group node, cannot add nodes to it" << std::endl;
        return;
    }
    addChildWithoutCycle(child, group);
}

void QuvNode::RemoveChildNode(osg::Node* child)
{
    while (child && _transform->removeChild(child))
    {
    }
}

void QuvNode::SetProperty(const char* /*property*/, float* /*values*/, int /*count*/)
{
}

int QuvNode::GetProperty(const char* /*property*/, float* /*values*/, int /*count*/)
{
    return 0;
}

// The text operations reach the text mix-in of the kinds that have one.
namespace {

QuvTextNodeInterface* textOf(QuvNode* node) { return dynamic_cast<QuvTextNodeInterface*>(node); }

} // namespace

void QuvNode::SetEncoding(int encoding)
{
    if (QuvTextNodeInterface* text = textOf(this))
        text->SetEncoding(encoding);
}

int QuvNode::GetEncoding()
{
    QuvTextNodeInterface* text = textOf(this);
    return text ? text->GetEncoding() : 0;
}

void QuvNode::SetText(const char* /*text*/)
{
}

const char* QuvNode::GetText()
{
    return nullptr;
}

void QuvNode::SetAlignment(int /*alignment*/, const char* /*part*/)
{
}

int QuvNode::GetAlignment(const char* /*part*/)
{
    return 0;
}

void QuvNode::SetTextOverflow(int bits, const char* /*unused*/)
{
    if (QuvTextNodeInterface* text = textOf(this))
        text->SetTextOverflow(bits);
}

int QuvNode::GetTextOverflow(const char* /*unused*/)
{
    QuvTextNodeInterface* text = textOf(this);
    return text ? text->GetTextOverflow() : 0;
}

void QuvNode::SetFontHint(int bits, int operation)
{
    if (QuvTextNodeInterface* text = textOf(this))
        text->SetFontHint(bits, operation);
}

int QuvNode::GetFontHint()
{
    QuvTextNodeInterface* text = textOf(this);
    return text ? text->GetFontHint() : 0;
}

void QuvNode::SetFont(const char* font)
{
    if (QuvTextNodeInterface* text = textOf(this))
        text->SetFont(font);
}

const char* QuvNode::GetFont()
{
    QuvTextNodeInterface* text = textOf(this);
    return text ? text->GetFont() : nullptr;
}

void QuvNode::SetFontSize(int size)
{
    if (QuvTextNodeInterface* text = textOf(this))
        text->SetFontSize(size);
}

int QuvNode::GetFontSize()
{
    QuvTextNodeInterface* text = textOf(this);
    return text ? text->GetFontSize() : 0;
}

void QuvNode::SetResolution(float resolution)
{
    if (QuvTextNodeInterface* text = textOf(this))
        text->SetResolution(resolution);
}

float QuvNode::GetResolution()
{
    QuvTextNodeInterface* text = textOf(this);
    return text ? text->GetResolution() : 0.0f;
}

void QuvNode::SetLineSpacing(float spacing)
{
    if (QuvTextNodeInterface* text = textOf(this))
        text->SetLineSpacing(spacing);
}

float QuvNode::GetLineSpacing()
{
    QuvTextNodeInterface* text = textOf(this);
    return text ? text->GetLineSpacing() : 0.0f;
}

void QuvNode::SetBackdrop(int type)
{
    if (QuvTextNodeInterface* text = textOf(this))
        text->SetBackdrop(type);
}

int QuvNode::GetBackdrop()
{
    QuvTextNodeInterface* text = textOf(this);
    return text ? text->GetBackdrop() : 0;
}

void QuvNode::SetBackdropOffset(float offset)
{
    if (QuvTextNodeInterface* text = textOf(this))
        text->SetBackdropOffset(offset);
}

float QuvNode::GetBackdropOffset()
{
    QuvTextNodeInterface* text = textOf(this);
    return text ? text->GetBackdropOffset() : 0.0f;
}

void QuvNode::SetObjectName(const char* name)
{
    _private->objectName = name ? name : "";
    _transform->setUserValue("quv.object.name", _private->objectName);
}

const char* QuvNode::GetObjectName() const
{
    return _private->objectName.c_str();
}

const char* QuvNode::GetFilename() const
{
    return _private->fileName.c_str();
}

void QuvNode::SetOpMode(int mode)
{
    _private->opMode = mode < 0 ? configuredOpMode() : mode;
}

int QuvNode::GetOpMode() const
{
    return _private->opMode;
}

void QuvNode::SetAsyncStatus(int status)
{
    _private->asyncStatus = status;
}

int QuvNode::GetAsyncStatus() const
{
    return _private->asyncStatus;
}

QuvNode::QuvNodeOrtho QuvNode::GetOrthoMode() const
{
    return _private->orthoMode;
}

int QuvNode::effectiveFlags(int flags) const
{
    return flags < 0 ? _private->opMode : flags;
}

osg::Node* QuvNode::startNode(int flags) const
{
    if (flags & 0x10)
        return _transform.get();
    return _model.get();
}
