#include "scene/TextureOperations.h"

#include "effects/textures/QuvTexture.h"
#include "scene/GrabFrame.h"
#include "scene/QuvNode.h"
#include "scene/QuvaneTexGen.h"
#include "scene/SetAttributeVisitor.h"
#include "scene/SetTextureAttributeVisitor.h"
#include "scene/TexQuadVisitors.h"
#include "scene/TextureVisitors.h"

#include <osg/Drawable>
#include <osg/TexEnvCombine>
#include <osg/TexMat>

#include <cstdio>
#include <iostream>

namespace {

// Removes one texture object from the units in reach; never handled.
class RemoveTextureVisitor : public quvosg::NamedNodeVisitor
{
public:
    RemoveTextureVisitor(const std::string& name, unsigned options, int textureUnit, QuvTexture* removed)
        : NamedNodeVisitor(name, options), unit(textureUnit), texture(removed)
    {
    }

    bool handleNode(osg::Node& node) override { return remove(node.getStateSet()); }
    bool handleDrawable(osg::Drawable& drawable) override { return remove(drawable.getStateSet()); }

    int unit;
    QuvTexture* texture;

private:
    bool remove(osg::StateSet* stateSet) const
    {
        osg::Texture* removed = texture->GetTexture();
        if (!stateSet || !removed)
            return false;
        unsigned first, end;
        quvosg::textureUnitRange(*stateSet, unit, first, end);
        for (unsigned u = first; u < end; ++u)
            if (stateSet->getTextureAttribute(u, osg::StateAttribute::TEXTURE) == removed)
                stateSet->removeTextureAttribute(u, removed);
        return false;
    }
};

bool usesConstant(const osg::TexEnvCombine& combiner)
{
    const GLint sources[] = {combiner.getSource0_RGB(),   combiner.getSource1_RGB(),   combiner.getSource2_RGB(),
                             combiner.getSource0_Alpha(), combiner.getSource1_Alpha(), combiner.getSource2_Alpha()};
    for (GLint source : sources)
        if (source == osg::TexEnvCombine::CONSTANT)
            return true;
    return false;
}

// Replaces the texture environment, first handing the combiner's constant to
// the fixed-function emulation uniform of the unit where one exists.
class SetTextureCombineVisitor : public quvosg::SetTextureAttributeVisitor
{
public:
    SetTextureCombineVisitor(const std::string& name, unsigned options, osg::TexEnvCombine* combiner, int unit)
        : SetTextureAttributeVisitor(name, options, combiner, osg::StateAttribute::TEXENV, unit, true)
    {
        if (unit < 0 || !combiner || !usesConstant(*combiner))
            return;
        char text[32];
        std::snprintf(text, sizeof(text), "FFConstantColor%d", unit);
        uniformName = text;
        constantColor = combiner->getConstantColor();
    }

    bool handleStateSet(osg::StateSet& stateSet) override
    {
        osg::Uniform* uniform = uniformName.empty() ? nullptr : stateSet.getUniform(uniformName);
        if (uniform && uniform->getType() == osg::Uniform::FLOAT_VEC4)
            uniform->set(constantColor);
        return SetTextureAttributeVisitor::handleStateSet(stateSet);
    }

    std::string uniformName;
    osg::Vec4f constantColor;
};

} // namespace

osg::TexEnvCombine* makeTexEnvCombine(const QuvTextureCombiner& r)
{
    auto* combiner = new osg::TexEnvCombine;
    combiner->setCombine_RGB(r.combineRGB);
    combiner->setCombine_Alpha(r.combineAlpha);
    combiner->setSource0_RGB(r.sourceRGB[0]);
    combiner->setSource1_RGB(r.sourceRGB[1]);
    combiner->setSource2_RGB(r.sourceRGB[2]);
    combiner->setSource0_Alpha(r.sourceAlpha[0]);
    combiner->setSource1_Alpha(r.sourceAlpha[1]);
    combiner->setSource2_Alpha(r.sourceAlpha[2]);
    combiner->setOperand0_RGB(r.operandRGB[0]);
    combiner->setOperand1_RGB(r.operandRGB[1]);
    combiner->setOperand2_RGB(r.operandRGB[2]);
    combiner->setOperand0_Alpha(r.operandAlpha[0]);
    combiner->setOperand1_Alpha(r.operandAlpha[1]);
    combiner->setOperand2_Alpha(r.operandAlpha[2]);
    combiner->setScale_RGB(r.scaleRGB);
    combiner->setScale_Alpha(r.scaleAlpha);
    combiner->setConstantColor(
        osg::Vec4(r.constantColor[0], r.constantColor[1], r.constantColor[2], r.constantColor[3]));
    return combiner;
}

void removeNodeTexture(osg::Node* root, const std::string& name, int flags, QuvTexture* texture, int unit)
{
    if (!texture)
        return;
    RemoveTextureVisitor visitor(name, static_cast<unsigned>(flags), unit, texture);
    quvosg::visitFrom(root, visitor);
}

void setNodeTextureBlend(osg::Node* root, const std::string& name, int flags, osg::TexEnvCombine* combiner,
                         int unit)
{
    SetTextureCombineVisitor visitor(name, static_cast<unsigned>(flags), combiner, unit);
    quvosg::visitFrom(root, visitor);
}

void setNodeTextureGen(osg::Node* root, const std::string& name, int flags, const QuvTextureGen* record, int unit)
{
    quvosg::replaceNodeTextureAttribute(root, name, flags, record ? new QuvaneTexGen(*record) : nullptr,
                                        osg::StateAttribute::TEXGEN, unit, true);
}

void setNodeTexMat(osg::Node* root, const std::string& name, int flags, osg::TexMat* matrix, int unit)
{
    quvosg::replaceNodeTextureAttribute(root, name, flags, matrix, osg::StateAttribute::TEXMAT, unit, true);
}

void setNodeTexAnisotropy(osg::Node* root, const std::string& name, int flags, float anisotropy, int unit)
{
    TextureAnisotropyVisitor visitor(name, static_cast<unsigned>(flags), anisotropy, unit);
    quvosg::visitFrom(root, visitor);
}

void setNodeTexQuadDisplayMode(osg::Node* root, const std::string& name, int flags, int mode)
{
    SetTexQuadDisplayModeVisitor visitor(name, static_cast<unsigned>(flags), mode);
    quvosg::visitFrom(root, visitor);
}

int getNodeTexQuadDisplayMode(osg::Node* root, const std::string& name, int flags)
{
    GetTexQuadDisplayModeVisitor visitor(name, static_cast<unsigned>(flags));
    quvosg::visitFrom(root, visitor);
    return visitor.result;
}

void setNodeScreenGrabTexture(osg::Node* root, const std::string& name, int flags, QuvTexture* texture)
{
    osg::ref_ptr<quv::GrabFrame> grab;
    if (texture)
    {
        auto* texture2D = dynamic_cast<osg::Texture2D*>(texture->GetTexture());
        if (!texture2D)
        {
            std::cerr << "** ERROR: Grab texture must be a 2D texture" << std::endl;
            return;
        }
        grab = new quv::GrabFrame(texture2D);
    }
    quvosg::replaceNodeAttribute(root, name, flags, grab.get(), quv::GrabFrame::TYPE, true);
}
