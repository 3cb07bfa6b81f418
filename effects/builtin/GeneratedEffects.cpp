#include "effects/builtin/GeneratedEffects.h"

#include "effects/builtin/HardwareSkinningEffect.h"
#include "effects/builtin/StateAttributeFXVisitor.h"
#include "effects/core/Effect.h"
#include "effects/materials/Cal3DFXVisitor.h"
#include "effects/materials/OSGMaxExpFXVisitor.h"

#include <osg/Node>

#include <sstream>
#include <string>

void applyGeneratedEffects(osg::Node* node, quvfx::EffectComposerAttribute* composerAttribute,
                           quvfx::EffectCache* effectCache, int flags, const char* name, int nameFlags)
{
    if (!node)
        return;
    const std::string subNode = name ? name : "";
    const auto options = static_cast<unsigned>(nameFlags);
    if (flags & 0x200)
    {
        OSGMaxExpFXVisitor visitor(composerAttribute, effectCache, subNode, options);
        node->accept(visitor);
    }
    if (flags & 0x400)
    {
        Cal3DFXVisitor visitor(composerAttribute, effectCache, subNode, options);
        node->accept(visitor);
    }
    if (flags & (0x800 | 0x1000))
    {
        StateAttributeFXVisitor visitor(subNode, options, flags, composerAttribute, effectCache);
        node->accept(visitor);
    }
}

void applyHardwareSkinningEffect(osg::Node* node, bool on, quvfx::EffectCache* effectCache, const char* name,
                                 int flags)
{
    const std::string subNode = name ? name : "";
    Cal3DSkinningVisitor visitor(subNode, static_cast<unsigned>(flags), on, effectCache);
    quvosg::visitFrom(node, visitor);
}

std::string lightingModelEffectText(int diffuseModel, int specularModel)
{
    std::string text = "Effect {\n"
                       "Type LightingModel\n"
                       "Shader {\n"
                       "    RequireMode Lighting\n"
                       "    BEGIN DiffuseModel\n";
    if (diffuseModel == 1)
        text += "    float diffuse = dot(l.direction, m.normal) * l.attenuation * 0.5 + 0.5;\n"
                "    diffuse *= diffuse;\n";
    else
        text += "    float diffuse = max(dot(l.direction, m.normal) * l.attenuation, 0.0);\n";
    text += "    g.diffuse += l.color * diffuse;\n"
            "    END\n"
            "    BEGIN SpecularModel\n";
    if (specularModel == 1)
        text += "    g.specular +=  l.attenuation * l.color * "
                "max(0.0,pow(max(0.0,dot(m.normal,normalize(l.direction + viewDir))),m.shininess));\n";
    else if (specularModel == 2)
        text += "    g.specular +=  l.attenuation * l.color * "
                "max(0.0,pow(max(0.0,dot(reflect(-l.direction,m.normal),viewDir)),m.shininess));\n";
    text += "    END\n"
            "}\n"
            "}\n";
    return text;
}

quvfx::Effect* createLightingModelEffect(int diffuseModel, int specularModel)
{
    std::istringstream text(lightingModelEffectText(diffuseModel, specularModel));
    return quvfx::Effect::read(text, "<effect string>");
}
