#include "effects/builtin/HardwareSkinningEffect.h"

#include "effects/builtin/AttributeReaders.h"
#include "effects/core/Effect.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "platform/cal3d/SubMesh.h"
#include "render/quvosg/HardwareSkinningAttribute.h"

#include <osg/StateSet>

#include <algorithm>
#include <atomic>

namespace {

// The bone number is clamped to the array, so a stray number reads the last
// bone instead of memory beyond the uniform.
const char* const skinningCode = R"(if (quvfx_HardwareSkinning)
{
    eyeVertex = vec4(0.0, 0.0, 0.0, 1.0);
#ifdef QUVFX_MAIN_PASS
    eyeNormal = vec3(0.0, 0.0, 0.0);
#ifdef QUVFX_TANGENT_SPACE
    eyeTangent = vec4(0.0, 0.0, 0.0, quvfx_VertexTangent.w);
#endif
#endif
    for (int i = 0; i < 4; ++i)
    {
        float boneWeight = gl_MultiTexCoord2[i];
        if (boneWeight > 0.0)
        {
            int boneIndex = int(clamp(gl_MultiTexCoord3[i], 0.0, float(QUVFX_MAX_BONES - 1))) * 3;
            for (int r = 0; r < 3; ++r)
            {
                vec4 row = quvfx_BoneTransform[boneIndex + r];
                eyeVertex[r] += boneWeight * dot(gl_Vertex, row);
#ifdef QUVFX_MAIN_PASS
                eyeNormal[r] += boneWeight * dot(gl_Normal, row.xyz);
#ifdef QUVFX_TANGENT_SPACE
                eyeTangent[r] += boneWeight * dot(quvfx_VertexTangent.xyz, row.xyz);
#endif
#endif
            }
        }
    }
}
)";

// What a composed vertex stage keeps for itself: the matrices it reads
// (model-view, projection, normal, eight texture matrices) and the scene's
// own uniforms, with room to spare.
constexpr int kComposerVertexVectors = 64;

// The driver does not change within a process: kept once it is known.
std::atomic<int> g_vertexUniformVectors{0};

int skinningTypeId()
{
    return quvfx::Effect::getTypeID("HardwareSkinning", true);
}

} // namespace

std::string hardwareSkinningEffectText(int maxBones)
{
    const int bones = std::max(1, maxBones);
    return "Effect \"Cal3D Skinning\" {\n"
           "Type HardwareSkinning\n"
           "Pass Main Shadow\n"
           "Shader {\n"
           "BEGIN VertexHeader\n"
           "uniform bool quvfx_HardwareSkinning;\n"
           "uniform vec4 quvfx_BoneTransform[" +
           std::to_string(3 * bones) +
           "];\n"
           "#define QUVFX_MAX_BONES " +
           std::to_string(bones) +
           "\n"
           "END\n"
           "BEGIN PreTransform\n" +
           skinningCode +
           "END\n"
           "}\n"
           "}\n";
}

void setVertexUniformVectorLimit(int vectors)
{
    g_vertexUniformVectors.store(std::max(vectors, 0), std::memory_order_relaxed);
}

bool skinningPaletteFits(int bones)
{
    const int limit = g_vertexUniformVectors.load(std::memory_order_relaxed);
    return limit <= 0 || 3 * std::max(1, bones) + kComposerVertexVectors <= limit;
}

void setSubMeshSkinningEffect(osg::Drawable* drawable, bool enable, quvfx::EffectCache* effectCache)
{
    auto* subMesh = dynamic_cast<osgCal3D::SubMesh*>(drawable);
    if (!subMesh)
        return;
    const auto typeId = static_cast<osg::StateAttribute::Type>(skinningTypeId());
    if (!enable)
    {
        if (osg::StateSet* stateSet = subMesh->getStateSet())
        {
            stateSet->removeAttribute(typeId);
            stateSet->removeAttribute(quvosg::HardwareSkinningAttribute::TYPE);
        }
        return;
    }
    if (!skinningPaletteFits(subMesh->getMaxBonesPerSkinningMesh()))
        return;
    osg::StateSet* stateSet = subMesh->getOrCreateStateSet();
    stateSet->setAttribute(quvosg::HardwareSkinningAttribute::instance(true), osg::StateAttribute::ON);
    if (stateSet->getAttribute(typeId))
        return;
    const std::string text = hardwareSkinningEffectText(subMesh->getMaxBonesPerSkinningMesh());
    const osg::ref_ptr<quvfx::EffectAttribute> attribute =
        effectCache ? effectCache->getEffect(text) : osg::ref_ptr<quvfx::EffectAttribute>(quvfx::createEffectAttribute(text));
    if (attribute)
        attribute->setOnStateSet(stateSet, osg::StateAttribute::ON);
}

Cal3DSkinningVisitor::Cal3DSkinningVisitor(const std::string& name, unsigned nameFlags, bool enable,
                                           quvfx::EffectCache* effectCache)
    : quvosg::NamedNodeVisitor(name, nameFlags), enable(enable), effectCache(effectCache)
{
}

bool Cal3DSkinningVisitor::handleDrawable(osg::Drawable& drawable)
{
    setSubMeshSkinningEffect(&drawable, enable, effectCache);
    return true;
}
