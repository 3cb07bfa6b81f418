#pragma once
// RenderPlugin: the drawable through which a renderer plug-in draws with
// OpenGL directly. Each draw saves all attribute state, turns lighting off
// and runs the plug-in's update, which draws. Its bound is a fixed box of
// side 2000 around the origin, whatever the plug-in draws.

#include <osg/Drawable>

class QuvPlugin;

class RenderPlugin : public osg::Drawable
{
public:
    // Bound to the plug-in (not counted: the sensor table keeps it alive);
    // null draws nothing.
    explicit RenderPlugin(QuvPlugin* plugin = nullptr);
    RenderPlugin(const RenderPlugin& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // A drawable without plug-in.
    osg::Object* cloneType() const override { return new RenderPlugin(); }
    // A drawable bound to the same plug-in.
    osg::Object* clone(const osg::CopyOp& copyop) const override { return new RenderPlugin(*this, copyop); }
    const char* libraryName() const override { return "quv"; }
    const char* className() const override { return "RenderPlugin"; }

    osg::BoundingBox computeBoundingBox() const override;
    void drawImplementation(osg::RenderInfo& renderInfo) const override;

private:
    QuvPlugin* _plugin;
};
