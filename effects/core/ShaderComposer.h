#pragma once
// quvfx::ShaderComposer: the shader composer of the graphics state the engine
// draws with. Composer-enable attributes switch its enabled flag while drawing.
// Stand-in: composition is not built yet; the composer holds only its enabled flag and composes nothing.

#include <osg/ShaderComposer>

namespace quvfx {

class ShaderComposer : public osg::ShaderComposer
{
public:
    ShaderComposer() = default;
    ShaderComposer(const ShaderComposer& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : osg::ShaderComposer(other, copyop), enabled(other.enabled)
    {
    }

    META_Object(quvfx, ShaderComposer)

    // Composition on; set by composer-enable attributes as they are applied.
    bool enabled = true;

protected:
    ~ShaderComposer() override = default;
};

} // namespace quvfx
