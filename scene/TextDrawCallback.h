#pragma once
// TextDrawCallback: draws a flat text without depth writes while the state
// has depth writes masked off. osgText writes depth for its glyphs on its own
// (its depth-writes switch); under a state that asks for no depth writes,
// such as the transparent parts of a scene, that would hide what is drawn
// behind the text later.

#include <osg/Drawable>

class TextDrawCallback : public osg::Drawable::DrawCallback
{
public:
    TextDrawCallback() = default;
    TextDrawCallback(const TextDrawCallback&, const osg::CopyOp&) {}

    // A new callback of this kind (the class name stays "DrawCallback").
    osg::Object* cloneType() const override { return new TextDrawCallback(); }
    osg::Object* clone(const osg::CopyOp&) const override { return new TextDrawCallback(); }

    // Switches the text's depth writes off for this draw when depth testing
    // is on and the last depth attribute masks writes; draws as usual otherwise.
    void drawImplementation(osg::RenderInfo& renderInfo, const osg::Drawable* drawable) const override;
};
