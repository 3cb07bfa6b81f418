// QuvNode members that change or query the render state, colours, textures,
// masks and modes of a node or its named sub-nodes, and hint, optimise, save
// and describe it. Each settles the flags and the start node and hands the
// call to one operation function.

#include "scene/QuvNode.h"

#include "effects/builtin/GeneratedEffects.h"
#include "effects/core/EffectCache.h"
#include "scene/ColorOperations.h"
#include "scene/Hints.h"
#include "scene/LoaderUtils.h"
#include "scene/MaskOperation.h"
#include "scene/NodeQueries.h"
#include "scene/OptionalName.h"
#include "scene/ParticleCommands.h"
#include "scene/PseudoModes.h"
#include "scene/QuvObjectData.h"
#include "scene/RenderStateOperations.h"
#include "scene/SubNodeTexture.h"
#include "scene/SubNodeVisibility.h"
#include "scene/TextureOperations.h"

#include "core/FloatToInt.h"

#include <osg/TexEnvCombine>
#include <osg/TexMat>
#include <osgUtil/Optimizer>

// --- Render state ---

void QuvNode::SetCullFace(int mode, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeCullFace(startNode(flags), nameOrEmpty(name), flags, mode);
}

void QuvNode::SetDepthFunc(int function, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeDepthFunc(startNode(flags), nameOrEmpty(name), flags, function);
}

void QuvNode::SetDepthRange(float nearValue, float farValue, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeDepthRange(startNode(flags), nameOrEmpty(name), flags, nearValue, farValue);
}

void QuvNode::SetAlphaFunc(int function, float reference, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeAlphaFunc(startNode(flags), nameOrEmpty(name), flags, function, reference);
}

void QuvNode::SetBlendFunc(int source, int destination, int sourceAlpha, int destinationAlpha, const char* name,
                           int flags)
{
    flags = effectiveFlags(flags);
    setNodeBlendFunc(startNode(flags), nameOrEmpty(name), flags, source, destination, sourceAlpha, destinationAlpha);
}

void QuvNode::SetBlendColor(float r, float g, float b, float a, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeBlendColor(startNode(flags), nameOrEmpty(name), flags, r, g, b, a);
}

void QuvNode::SetStencilFunc(const QuvStencilFunc* stencil, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeStencilFunc(startNode(flags), nameOrEmpty(name), flags, stencil);
}

void QuvNode::SetZOffset(float units, float factor, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeZOffset(startNode(flags), nameOrEmpty(name), flags, units, factor);
}

void QuvNode::SetPolygonMode(int mode, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodePolygonMode(startNode(flags), nameOrEmpty(name), flags, mode);
}

void QuvNode::SetLineWidth(float width, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeLineWidth(startNode(flags), nameOrEmpty(name), flags, width);
}

void QuvNode::SetPointSize(float size, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodePointSize(startNode(flags), nameOrEmpty(name), flags, size);
}

void QuvNode::SetFog(int mode, float start, float end, float density, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeFog(startNode(flags), nameOrEmpty(name), flags, mode, start, end, density);
}

void QuvNode::SetFogColor(float r, float g, float b, float a, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeFogColor(startNode(flags), nameOrEmpty(name), flags, r, g, b, a);
}

// The facade's plane a·x + b·y + c·z = d becomes a·x + b·y - c·z - d = 0 in
// the scene graph's frame (z negated).
void QuvNode::SetClipPlane(int plane, float a, float b, float c, float d, int frame, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeClipPlane(startNode(flags), nameOrEmpty(name), flags, plane, a, b, -c, -d, frame);
}

void QuvNode::SetDrawOrder(int binNumber, const char* name, int binKind, int flags)
{
    flags = effectiveFlags(flags);
    setNodeDrawOrder(startNode(flags), nameOrEmpty(name), flags, binNumber, binKind);
}

void QuvNode::ClearAttribute(int type, const char* name, int member, int flags)
{
    flags = effectiveFlags(flags);
    clearNodeAttribute(startNode(flags), nameOrEmpty(name), flags, type, member);
}

void QuvNode::SetNodeMask(unsigned mask, const char* name, int operation, int flags)
{
    flags = effectiveFlags(flags);
    setSubNodeMask(startNode(flags), nameOrEmpty(name), flags, mask, operation);
}

unsigned QuvNode::GetNodeMask(const char* name, int flags)
{
    flags = effectiveFlags(flags);
    return getSubNodeMask(startNode(flags), nameOrEmpty(name), flags);
}

void QuvNode::SetMode(const char* name, int mode, bool value, int flags, int unit)
{
    flags = effectiveFlags(flags);
    osg::Node* start = startNode(flags);
    switch (mode)
    {
    case -7:
        return EnablePhysics(value);
    case -11:
        return EnableDynamics(value);
    case -12:
        return EnableCollideEvent(value);
    case -18:
        return EnableContacts(value);
    case -28:
        if (auto* data = dynamic_cast<QuvNodeData*>(_transform->getUserData()))
            data->flags = static_cast<int>(
                applyMaskOperation(static_cast<unsigned>(data->flags), QuvNodeData::TARGET, value ? 1 : 2));
        return;
    case -32:
        return applyHardwareSkinningEffect(start, value, &quvfx::EffectCache::instance(), nameOrEmpty(name).c_str(),
                                           flags);
    default:
        if (mode >= 0)
            setNodeGLMode(start, nameOrEmpty(name), flags, mode, value, unit);
        else
            setNodeSpecialMode(start, nameOrEmpty(name), flags, mode, value, unit);
    }
}

// --- Colour and appearance ---

void QuvNode::SetColor(float r, float g, float b, const char* name, int mode, int flags)
{
    flags = effectiveFlags(flags);
    setNodeColor(startNode(flags), nameOrEmpty(name), flags, osg::Vec4f(r, g, b, 1.0f), mode, false);
}

void QuvNode::GetColor(float* out, const char* name, int mode, int flags)
{
    flags = effectiveFlags(flags);
    const osg::Vec4f color = getNodeColor(startNode(flags), nameOrEmpty(name), flags, mode);
    out[0] = color.r();
    out[1] = color.g();
    out[2] = color.b();
}

void QuvNode::SetAlpha(float alpha, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeAlpha(startNode(flags), nameOrEmpty(name), flags, alpha);
}

float QuvNode::GetAlpha(const char* name, int flags)
{
    flags = effectiveFlags(flags);
    return getNodeColor(startNode(flags), nameOrEmpty(name), flags, 0).a();
}

void QuvNode::SetAppearance(unsigned bits, const char* name, int unit, int flags)
{
    flags = effectiveFlags(flags);
    setNodeAppearance(startNode(flags), nameOrEmpty(name), flags, bits, unit);
}

// --- Textures ---

void QuvNode::SetTexture(QuvTexture* texture, const char* name, int unit, int sourceUnit, const char* uniformName,
                         int flags)
{
    flags = effectiveFlags(flags);
    setSubNodeTexture(startNode(flags), nameOrEmpty(name), flags, texture, unit, sourceUnit, nameOrEmpty(uniformName));
}

void QuvNode::RemoveTexture(QuvTexture* texture, int unit, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    removeNodeTexture(startNode(flags), nameOrEmpty(name), flags, texture, unit);
}

void QuvNode::SetScreenGrabTexture(QuvTexture* texture, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeScreenGrabTexture(startNode(flags), nameOrEmpty(name), flags, texture);
}

void QuvNode::SetTextureBlend(const QuvTextureCombiner* combiner, const char* name, int unit, int flags)
{
    flags = effectiveFlags(flags);
    osg::ref_ptr<osg::TexEnvCombine> made = combiner ? makeTexEnvCombine(*combiner) : nullptr;
    setNodeTextureBlend(startNode(flags), nameOrEmpty(name), flags, made.get(), unit);
}

void QuvNode::SetTextureGen(const QuvTextureGen* gen, const char* name, int unit, int flags)
{
    flags = effectiveFlags(flags);
    setNodeTextureGen(startNode(flags), nameOrEmpty(name), flags, gen, unit);
}

void QuvNode::SetTexMat(const float* m, bool scaleByRect, const char* name, int unit, int flags)
{
    flags = effectiveFlags(flags);
    osg::ref_ptr<osg::TexMat> matrix = new osg::TexMat(osg::Matrixd(osg::Matrixf(m)));
    matrix->setScaleByTextureRectangleSize(scaleByRect);
    setNodeTexMat(startNode(flags), nameOrEmpty(name), flags, matrix.get(), unit);
}

void QuvNode::SetTexAnisotropy(float value, const char* name, int unit, int flags)
{
    flags = effectiveFlags(flags);
    setNodeTexAnisotropy(startNode(flags), nameOrEmpty(name), flags, value, unit);
}

void QuvNode::SetTexQuadDisplayMode(int mode, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    setNodeTexQuadDisplayMode(startNode(flags), nameOrEmpty(name), flags, mode);
}

int QuvNode::GetTexQuadDisplayMode(const char* name, int flags)
{
    flags = effectiveFlags(flags);
    return getNodeTexQuadDisplayMode(startNode(flags), nameOrEmpty(name), flags);
}

// --- Particles, hints and whole-node operations ---

// The count is the first value truncated toward zero, saturated at the int
// range; NaN emits nothing (a plain conversion of those is undefined).
void QuvNode::CommandParticleSystem(int command, float x, float, float, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    if (command == 1)
        emitSubNodeParticles(startNode(flags), nameOrEmpty(name), flags, quv::truncateToInt(x));
    else if (command == 2)
        emitSubNodeParticleCycle(startNode(flags), nameOrEmpty(name), flags);
}

void QuvNode::Hint(int hint, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    applyHint(startNode(flags), nameOrEmpty(name).c_str(), flags, hint);
}

void QuvNode::GetStats(QuvNodeStats& stats, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    collectNodeStats(startNode(flags), nameOrEmpty(name), flags, stats);
}

void QuvNode::Optimize(int options)
{
    if (!_model)
        return;
    osgUtil::Optimizer optimizer;
    optimizer.optimize(_model.get(), static_cast<unsigned int>(options));
}

bool QuvNode::Save(const char* fileName)
{
    if (!_model)
        return false;
    return LoaderUtils::saveModel(_model.get(), fileName).status() == osgDB::ReaderWriter::WriteResult::FILE_SAVED;
}

// Names are always listed from the model: flag bit 0x10 plays no part here.
void QuvNode::GetSubNodeNames(const char* name, unsigned kinds, StringList& names, int flags)
{
    collectSubNodeNames(_model.get(), nameOrEmpty(name), effectiveFlags(flags), kinds, names);
}

void QuvNode::GetDescriptionList(const char* name, StringList& descriptions, int flags)
{
    flags = effectiveFlags(flags);
    collectDescriptionList(startNode(flags), nameOrEmpty(name), flags, descriptions);
}

void QuvNode::GetDescriptionMap(const char* name, StringListMap& descriptions, int flags)
{
    flags = effectiveFlags(flags);
    collectDescriptionMap(startNode(flags), nameOrEmpty(name), flags, descriptions);
}
