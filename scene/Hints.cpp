#include "scene/Hints.h"

#include "anim/particles/ParticleSystem.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "scene/ParticleSystemTransform.h"
#include "scene/TangentGeneration.h"
#include "scene/ThreadStates.h"

#include <osg/AnimationPath>
#include <osg/Geometry>
#include <osg/KdTree>
#include <osg/StateSet>
#include <osg/Texture>
#include <osgParticle/ParticleSystem>
#include <osgUtil/GLObjectsVisitor>

#include <algorithm>

namespace {

constexpr int kWrapParticleSystems = 0x0001;
constexpr int kVertexBufferObjects = 0x0002;
constexpr int kCompressTextures = 0x0004;
constexpr int kUnrefImageData = 0x0008;
constexpr int kKeepNonPowerOfTwo = 0x0010;
constexpr int kCompileGLObjects = 0x0020;
constexpr int kPackTexCoords = 0x0040;
constexpr int kResetAnimationPaths = 0x0080;
constexpr int kClearParticles = 0x0200;
constexpr int kIntersectionTree = 0x0400;
constexpr int kPrivateStateSet = 0x0800;
constexpr int kTangents = 0x1000;

// Deep copies of everything but textures, images and uniforms, which the
// private copy keeps sharing.
constexpr unsigned kPrivateCopy = osg::CopyOp::DEEP_COPY_ALL & ~(osg::CopyOp::DEEP_COPY_TEXTURES |
                                                                 osg::CopyOp::DEEP_COPY_IMAGES |
                                                                 osg::CopyOp::DEEP_COPY_UNIFORMS);

constexpr unsigned kCompileMode = osgUtil::GLObjectsVisitor::COMPILE_DISPLAY_LISTS |
                                  osgUtil::GLObjectsVisitor::COMPILE_STATE_ATTRIBUTES |
                                  osgUtil::GLObjectsVisitor::CHECK_BLACK_LISTED_MODES;

int tangentAttributeIndex()
{
    const QuvOptions* options = QuvGlobalState::get().options.get();
    return options ? options->getInt("quv.shader.tangent.index", 6) : 6;
}

// Only a geometry whose vertices are 3D floats and that draws something can
// carry a tree.
bool canCarryTree(const osg::Geometry& geometry)
{
    return dynamic_cast<const osg::Vec3Array*>(geometry.getVertexArray()) != nullptr &&
           geometry.getNumPrimitiveSets() > 0;
}

void buildIntersectionTree(osg::Drawable& drawable)
{
    osg::Geometry* geometry = drawable.asGeometry();
    if (!geometry || !canCarryTree(*geometry) || dynamic_cast<osg::KdTree*>(drawable.getShape()))
        return;
    osg::ref_ptr<osg::KdTree> tree = new osg::KdTree;
    osg::KdTree::BuildOptions options;
    if (tree->build(options, geometry))
        drawable.setShape(tree.get());
}

void clearParticles(osgParticle::ParticleSystem& system)
{
    for (int i = 0; i < system.numParticles(); ++i)
        system.destroyParticle(i);
}

} // namespace

HintVisitor::HintVisitor(const std::string& name, unsigned options, int hints)
    : quvosg::NamedNodeVisitor(name, options), _hints(hints),
      _compiler(new osgUtil::GLObjectsVisitor(osgUtil::GLObjectsVisitor::Mode(kCompileMode)))
{
    _compiler->setState(getStateForCurrentThread());
}

HintVisitor::~HintVisitor() = default;

bool HintVisitor::handleNode(osg::Node& node)
{
    osg::StateSet* stateSet = node.getStateSet();
    if (_hints & kPrivateStateSet)
        stateSet = makePrivate(stateSet, node);
    if (_hints & kResetAnimationPaths)
        if (auto* path = dynamic_cast<osg::AnimationPathCallback*>(node.getUpdateCallback()))
            path->reset();
    applyTextureHints(stateSet);
    if ((_hints & kCompileGLObjects) && stateSet && _compiler->getState())
        _compiler->apply(*stateSet);
    if (_hints & kClearParticles)
        if (auto* system = dynamic_cast<quvfx::ParticleSystem*>(&node))
            system->clearParticles();
    return false;
}

bool HintVisitor::handleDrawable(osg::Drawable& drawable)
{
    osg::StateSet* stateSet = drawable.getStateSet();
    if (_hints & kPrivateStateSet)
        stateSet = makePrivate(stateSet, drawable);
    applyTextureHints(stateSet);
    if (_hints & kVertexBufferObjects)
        drawable.setUseVertexBufferObjects(true);
    auto* particles = dynamic_cast<osgParticle::ParticleSystem*>(&drawable);
    if ((_hints & kWrapParticleSystems) && particles)
        for (osg::Group* parent : drawable.getParents())
            if (std::find(_nodesToWrap.begin(), _nodesToWrap.end(), parent) == _nodesToWrap.end())
                _nodesToWrap.emplace_back(parent);
    if ((_hints & kPackTexCoords) && drawable.asGeometry())
        packTexCoords(*drawable.asGeometry());
    if ((_hints & kCompileGLObjects) && _compiler->getState())
    {
        _compiler->apply(drawable);
        if (stateSet)
            _compiler->apply(*stateSet);
    }
    if ((_hints & kClearParticles) && particles)
        clearParticles(*particles);
    if (_hints & kIntersectionTree)
        buildIntersectionTree(drawable);
    if (_hints & kTangents)
        generateTangentData(&drawable, -1, tangentAttributeIndex(), -1);
    return false;
}

void HintVisitor::visit(osg::Node& root)
{
    quvosg::NamedNodeVisitor::visit(root);
    wrapCollectedNodes();
}

osg::StateSet* HintVisitor::makePrivate(osg::StateSet* stateSet, osg::Node& holder)
{
    if (!stateSet || stateSet->getNumParents() <= 1)
        return stateSet;
    osg::ref_ptr<osg::StateSet> copy = osg::clone(stateSet, osg::CopyOp(kPrivateCopy));
    holder.setStateSet(copy.get());
    return copy.get();
}

void HintVisitor::applyTextureHints(osg::StateSet* stateSet)
{
    if (!stateSet || !(_hints & (kCompressTextures | kUnrefImageData | kKeepNonPowerOfTwo)))
        return;
    for (unsigned unit = 0; unit < stateSet->getTextureAttributeList().size(); ++unit)
    {
        auto* texture = dynamic_cast<osg::Texture*>(stateSet->getTextureAttribute(unit, osg::StateAttribute::TEXTURE));
        if (!texture)
            continue;
        if ((_hints & kCompressTextures) && texture->getInternalFormatMode() == osg::Texture::USE_IMAGE_DATA_FORMAT)
        {
            texture->setInternalFormatMode(osg::Texture::USE_ARB_COMPRESSION);
            if (texture->getImage(0))
                texture->dirtyTextureObject();
        }
        if (_hints & kUnrefImageData)
            texture->setUnRefImageDataAfterApply(true);
        if (_hints & kKeepNonPowerOfTwo)
            texture->setResizeNonPowerOfTwoHint(false);
    }
}

void HintVisitor::wrapCollectedNodes()
{
    for (const osg::ref_ptr<osg::Node>& node : _nodesToWrap)
    {
        // The parent list changes as the node moves; walk a copy.
        const osg::Node::ParentList parents = node->getParents();
        for (osg::Group* parent : parents)
        {
            if (dynamic_cast<quv::ParticleSystemTransform*>(parent))
                continue;
            osg::ref_ptr<quv::ParticleSystemTransform> transform = new quv::ParticleSystemTransform;
            transform->addChild(node.get());
            parent->removeChild(node.get());
            parent->addChild(transform.get());
        }
    }
    _nodesToWrap.clear();
}

void packTexCoords(osg::Geometry& geometry)
{
    for (unsigned unit = 8; unit < 16; ++unit)
    {
        const auto* low = dynamic_cast<const osg::Vec2Array*>(geometry.getTexCoordArray(unit - 8));
        const auto* high = dynamic_cast<const osg::Vec2Array*>(geometry.getTexCoordArray(unit));
        if (!low || !high || low->size() != high->size())
            continue;
        osg::ref_ptr<osg::Vec4Array> packed = new osg::Vec4Array(low->size());
        for (std::size_t i = 0; i < low->size(); ++i)
            (*packed)[i].set((*low)[i].x(), (*low)[i].y(), (*high)[i].x(), (*high)[i].y());
        geometry.setTexCoordArray(unit - 8, packed.get(), osg::Array::BIND_PER_VERTEX);
        geometry.setTexCoordArray(unit, nullptr);
    }
}

void applyHint(osg::Node* root, const char* name, int flags, int hint)
{
    if (!root || hint == 0)
        return;
    const std::string search = name ? name : "";
    HintVisitor visitor(search, static_cast<unsigned>(flags), hint);
    visitor.visit(*root);
}
