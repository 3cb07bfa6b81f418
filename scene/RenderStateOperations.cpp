#include "scene/RenderStateOperations.h"

#include "scene/DepthVisitors.h"
#include "scene/FogVisitors.h"
#include "scene/QuvNode.h"
#include "scene/QuvaneClipPlane.h"
#include "scene/SetAttributeVisitor.h"
#include "scene/SetClipPlaneVisitor.h"
#include "scene/SetDrawOrderVisitor.h"
#include "scene/SetGLModeVisitor.h"

#include <osg/AlphaFunc>
#include <osg/BlendColor>
#include <osg/BlendFunc>
#include <osg/CullFace>
#include <osg/LineWidth>
#include <osg/Point>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/Stencil>

namespace {

using quvosg::replaceNodeAttribute;

osg::Stencil* makeStencil(const QuvStencilFunc& record)
{
    auto* stencil = new osg::Stencil;
    stencil->setFunction(static_cast<osg::Stencil::Function>(record.function), record.reference,
                         static_cast<unsigned>(record.functionMask));
    stencil->setOperation(static_cast<osg::Stencil::Operation>(record.stencilFailOperation),
                          static_cast<osg::Stencil::Operation>(record.depthFailOperation),
                          static_cast<osg::Stencil::Operation>(record.depthPassOperation));
    stencil->setWriteMask(static_cast<unsigned>(record.writeMask));
    return stencil;
}

osg::PolygonMode::Mode polygonModeOf(int kind)
{
    switch (kind)
    {
    case 1:
        return osg::PolygonMode::LINE;
    case 2:
        return osg::PolygonMode::POINT;
    default:
        return osg::PolygonMode::FILL;
    }
}

} // namespace

void setNodeCullFace(osg::Node* root, const std::string& name, int flags, int mode)
{
    replaceNodeAttribute(root, name, flags, new osg::CullFace(static_cast<osg::CullFace::Mode>(mode)),
                     osg::StateAttribute::CULLFACE, true);
}

void setNodeDepthFunc(osg::Node* root, const std::string& name, int flags, int function)
{
    SetDepthFuncVisitor visitor(name, static_cast<unsigned>(flags), function);
    quvosg::visitFrom(root, visitor);
}

void setNodeDepthRange(osg::Node* root, const std::string& name, int flags, float nearValue, float farValue)
{
    SetDepthRangeVisitor visitor(name, static_cast<unsigned>(flags), nearValue, farValue);
    quvosg::visitFrom(root, visitor);
}

void setNodeAlphaFunc(osg::Node* root, const std::string& name, int flags, int function, float reference)
{
    replaceNodeAttribute(root, name, flags,
                     new osg::AlphaFunc(static_cast<osg::AlphaFunc::ComparisonFunction>(function), reference),
                     osg::StateAttribute::ALPHAFUNC, true);
}

void setNodeBlendFunc(osg::Node* root, const std::string& name, int flags, int source, int destination,
                      int sourceAlpha, int destinationAlpha)
{
    auto* blend = new osg::BlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination),
                                     static_cast<GLenum>(sourceAlpha < 0 ? source : sourceAlpha),
                                     static_cast<GLenum>(destinationAlpha < 0 ? destination : destinationAlpha));
    replaceNodeAttribute(root, name, flags, blend, osg::StateAttribute::BLENDFUNC, true);
}

void setNodeBlendColor(osg::Node* root, const std::string& name, int flags, float r, float g, float b, float a)
{
    replaceNodeAttribute(root, name, flags, new osg::BlendColor(osg::Vec4(r, g, b, a)), osg::StateAttribute::BLENDCOLOR,
                     true);
}

void setNodeStencilFunc(osg::Node* root, const std::string& name, int flags, const QuvStencilFunc* stencil)
{
    replaceNodeAttribute(root, name, flags, stencil ? makeStencil(*stencil) : nullptr, osg::StateAttribute::STENCIL,
                     true);
}

void setNodeZOffset(osg::Node* root, const std::string& name, int flags, float units, float factor)
{
    replaceNodeAttribute(root, name, flags, new osg::PolygonOffset(factor, units), osg::StateAttribute::POLYGONOFFSET,
                     true);
}

void setNodePolygonMode(osg::Node* root, const std::string& name, int flags, int kind)
{
    replaceNodeAttribute(root, name, flags,
                     new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, polygonModeOf(kind)),
                     osg::StateAttribute::POLYGONMODE, true);
}

void setNodeLineWidth(osg::Node* root, const std::string& name, int flags, float width)
{
    replaceNodeAttribute(root, name, flags, new osg::LineWidth(width), osg::StateAttribute::LINEWIDTH, true);
}

void setNodePointSize(osg::Node* root, const std::string& name, int flags, float size)
{
    replaceNodeAttribute(root, name, flags, new osg::Point(size), osg::StateAttribute::POINT, false);
}

void setNodeFog(osg::Node* root, const std::string& name, int flags, int mode, float start, float end,
                float density)
{
    SetFogModeVisitor visitor(name, static_cast<unsigned>(flags), mode, start, end, density);
    quvosg::visitFrom(root, visitor);
}

void setNodeFogColor(osg::Node* root, const std::string& name, int flags, float r, float g, float b, float a)
{
    SetFogColorVisitor visitor(name, static_cast<unsigned>(flags), osg::Vec4f(r, g, b, a));
    quvosg::visitFrom(root, visitor);
}

void setNodeClipPlane(osg::Node* root, const std::string& name, int flags, int plane, float a, float b, float c,
                      float d, int frame)
{
    osg::ref_ptr<QuvaneClipPlane> clipPlane = new QuvaneClipPlane(static_cast<unsigned>(plane), a, b, c, d, frame);
    SetClipPlaneVisitor visitor(name, static_cast<unsigned>(flags), clipPlane.get(), plane);
    quvosg::visitFrom(root, visitor);
}

void setNodeGLMode(osg::Node* root, const std::string& name, int flags, int mode, bool value, int unit)
{
    SetGLModeVisitor visitor(name, static_cast<unsigned>(flags), mode, value, unit);
    quvosg::visitFrom(root, visitor);
}

void setNodeDrawOrder(osg::Node* root, const std::string& name, int flags, int binNumber, int binKind)
{
    SetDrawOrderVisitor visitor(name, static_cast<unsigned>(flags), binNumber, binKind);
    quvosg::visitFrom(root, visitor);
}
