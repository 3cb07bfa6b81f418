// QuvNode members that change or query the render state, textures, shaders,
// uniforms and effects of a node or its named sub-nodes, and hint, optimise,
// save and describe it.
// Stand-in: sub-node operations other than the queries are not built yet; setters do nothing, getters answer defaults.

#include "scene/QuvNode.h"

#include "scene/LoaderUtils.h"
#include "scene/NodeQueries.h"

#include <osgUtil/Optimizer>

namespace {

std::string nameOf(const char* name) { return name ? name : ""; }

} // namespace

void QuvNode::ClearAttribute(int, const char*, int, int) {}
void QuvNode::ClearUniform(const char*, const char*, int) {}
void QuvNode::SetDrawOrder(int, const char*, int, int) {}
void QuvNode::SetNodeMask(unsigned, const char*, int, int) {}
unsigned QuvNode::GetNodeMask(const char*, int) { return 0u; }
void QuvNode::SetZOffset(float, float, const char*, int) {}
void QuvNode::SetMode(const char*, int, bool, int, int) {}
void QuvNode::Hint(int, const char*, int) {}
void QuvNode::SetAppearance(unsigned, const char*, int, int) {}
void QuvNode::SetTexture(QuvTexture*, const char*, int, int, const char*, int) {}
void QuvNode::SetScreenGrabTexture(QuvTexture*, const char*, int) {}
void QuvNode::SetBumpMap(QuvTexture*, const char*, int, int) {}
void QuvNode::SetTextureBlend(const QuvTextureCombiner*, const char*, int, int) {}
void QuvNode::SetTextureGen(const QuvTextureGen*, const char*, int, int) {}
void QuvNode::SetTexMat(const float*, bool, const char*, int, int) {}
void QuvNode::SetTexAnisotropy(float, const char*, int, int) {}
void QuvNode::SetTexQuadDisplayMode(int, const char*, int) {}
int QuvNode::GetTexQuadDisplayMode(const char*, int) { return 0; }
void QuvNode::SetCullFace(int, const char*, int) {}
void QuvNode::SetDepthFunc(int, const char*, int) {}
void QuvNode::SetDepthRange(float, float, const char*, int) {}
void QuvNode::SetAlphaFunc(int, float, const char*, int) {}
void QuvNode::SetBlendFunc(int, int, int, int, const char*, int) {}
void QuvNode::SetBlendColor(float, float, float, float, const char*, int) {}
void QuvNode::SetStencilFunc(const QuvStencilFunc*, const char*, int) {}
void QuvNode::SetShader(QuvShader*, const char*, int) {}
void QuvNode::SetUniform(QuvUniform*, const char*, int) {}
void QuvNode::SetColor(float, float, float, const char*, int, int) {}

void QuvNode::GetColor(float* out, const char*, int, int)
{
    out[0] = out[1] = out[2] = 0.0f;
}

void QuvNode::SetAlpha(float, const char*, int) {}
float QuvNode::GetAlpha(const char*, int) { return 1.0f; }
void QuvNode::SetPolygonMode(int, const char*, int) {}
void QuvNode::SetLineWidth(float, const char*, int) {}
void QuvNode::SetPointSize(float, const char*, int) {}
void QuvNode::SetClipPlane(int, float, float, float, float, int, const char*, int) {}
void QuvNode::SetFog(int, float, float, float, const char*, int) {}
void QuvNode::SetFogColor(float, float, float, float, const char*, int) {}
void QuvNode::SetEffect(QuvEffect*, const char*, int) {}
void QuvNode::SetEffectComposer(QuvEffectComposer*, const char*, int) {}
void QuvNode::GenerateEffects(QuvEffectComposer*, int, const char*, int) {}
void QuvNode::ClearEffect(const char*, const char*, int) {}
void QuvNode::DisableEffect(const char*, const char*, int) {}

void QuvNode::GetStats(QuvNodeStats& stats, const char* name, int flags)
{
    flags = effectiveFlags(flags);
    collectNodeStats(startNode(flags), nameOf(name), flags, stats);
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
    collectSubNodeNames(_model.get(), nameOf(name), effectiveFlags(flags), kinds, names);
}

void QuvNode::GetDescriptionList(const char* name, StringList& descriptions, int flags)
{
    flags = effectiveFlags(flags);
    collectDescriptionList(startNode(flags), nameOf(name), flags, descriptions);
}

void QuvNode::GetDescriptionMap(const char* name, StringListMap& descriptions, int flags)
{
    flags = effectiveFlags(flags);
    collectDescriptionMap(startNode(flags), nameOf(name), flags, descriptions);
}

void QuvNode::RemoveTexture(QuvTexture*, int, const char*, int) {}
void QuvNode::SetVertexProgram(osg::VertexProgram*, const char*, int) {}
void QuvNode::SetFragmentProgram(osg::FragmentProgram*, const char*, int) {}
void QuvNode::RemoveShader(QuvShader*, const char*, int) {}
void QuvNode::RemoveUniform(QuvUniform*, const char*, int) {}
void QuvNode::RemoveEffect(QuvEffect*, const char*, int) {}
void QuvNode::RemoveEffectComposer(QuvEffectComposer*, const char*, int) {}
void QuvNode::CommandParticleSystem(int, float, float, float, const char*, int) {}
