// clearNodeAttribute: the one removal operation behind every clear of a
// node's render state, by the engine's attribute type codes.

#include "scene/RenderStateOperations.h"

#include "effects/core/ComposerEnableAttribute.h"
#include "effects/core/EffectComposerAttribute.h"
#include "effects/core/ShadowEnableAttribute.h"
#include "render/quvosg/HardwareSkinningAttribute.h"
#include "scene/ClearVertexArrayVisitors.h"
#include "scene/EffectVisitors.h"
#include "scene/PseudoModeVisitors.h"
#include "scene/SetAttributeVisitor.h"
#include "scene/SetClipPlaneVisitor.h"
#include "scene/SetDrawOrderVisitor.h"
#include "scene/SetGLModeVisitor.h"
#include "scene/SetStateSetVisitor.h"
#include "scene/SetTextureAttributeVisitor.h"
#include "scene/UniformVisitors.h"

#include <map>

namespace {

using Attr = osg::StateAttribute;

// The attribute type each code removes (member: the attribute member).
const std::map<int, int>& attributeTypes()
{
    static const std::map<int, int> types = {
        {-3, Attr::DEPTH},
        {-4, Attr::COLORMASK},
        {-16, Attr::LIGHTMODEL},
        {-17, Attr::FRONTFACE},
        {-19, Attr::CLAMPCOLOR},
        {-20, Attr::SHADEMODEL},
        {-29, quvfx::ComposerEnableAttribute::TYPE},
        {-30, quvfx::ShadowEnableAttribute::TYPE},
        {-32, quvosg::HardwareSkinningAttribute::TYPE},
        {-101, Attr::POLYGONMODE},
        {-102, Attr::POLYGONOFFSET},
        {-103, Attr::MATERIAL},
        {-104, Attr::POINT},
        {-105, Attr::LINEWIDTH},
        {-110, Attr::DEPTH},
        {-111, Attr::BLENDFUNC},
        {-112, Attr::PROGRAM},
        {-114, Attr::VERTEXPROGRAM},
        {-115, Attr::FRAGMENTPROGRAM},
        {-116, Attr::FOG},
        {-118, Attr::STENCIL},
        {-119, Attr::CULLFACE},
        {-120, Attr::ALPHAFUNC},
        {-121, Attr::BLENDCOLOR},
        {-125, quvfx::EffectComposerAttribute::TYPE},
    };
    return types;
}

// The texture attribute type each code removes (member: the unit, negative every unit).
const std::map<int, int>& textureAttributeTypes()
{
    static const std::map<int, int> types = {
        {-15, Attr::POINTSPRITE}, {-100, Attr::TEXTURE}, {-107, Attr::TEXENV},
        {-108, Attr::TEXGEN},     {-109, Attr::TEXMAT},
    };
    return types;
}

template <class Visitor, class... Arguments>
void run(osg::Node* root, Arguments&&... arguments)
{
    Visitor visitor(std::forward<Arguments>(arguments)...);
    quvosg::visitFrom(root, visitor);
}

void clearOther(osg::Node* root, const std::string& name, unsigned options, int type, int member)
{
    switch (type)
    {
    case -31:
        return run<AutoClipVisitor>(root, name, options, nullptr);
    case -106:
        return run<SetDrawOrderVisitor>(root, name, options);
    case -113:
        return run<SetClipPlaneVisitor>(root, name, options, nullptr, member);
    case -117:
        return run<SetStateSetVisitor>(root, name, options, nullptr);
    case -122:
        return run<ClearVertexColorVisitor>(root, name, options);
    case -123:
        return run<ClearVertexNormalVisitor>(root, name, options);
    case -124:
        return run<ClearEffectVisitor>(root, name, options, std::string());
    case -126:
        return run<ClearUniformVisitor>(root, name, options, std::string());
    default:
        return;
    }
}

} // namespace

void clearNodeAttribute(osg::Node* root, const std::string& name, int flags, int type, int member)
{
    const auto options = static_cast<unsigned>(flags);
    if (type >= 0)
        return run<SetGLModeVisitor>(root, name, options, type, member);
    const auto attribute = attributeTypes().find(type);
    if (attribute != attributeTypes().end())
    {
        quvosg::SetAttributeVisitor visitor(name, options, nullptr, attribute->second, true);
        visitor.member = static_cast<unsigned>(member);
        return quvosg::visitFrom(root, visitor);
    }
    const auto texture = textureAttributeTypes().find(type);
    if (texture != textureAttributeTypes().end())
        return quvosg::replaceNodeTextureAttribute(root, name, flags, nullptr, texture->second, member, true);
    clearOther(root, name, options, type, member);
}
