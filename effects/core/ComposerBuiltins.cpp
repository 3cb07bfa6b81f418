#include "effects/core/ComposerBuiltins.h"

#include "platform/StringUtils.h"

namespace quvfx {

namespace {

struct Builtins
{
    std::vector<osg::ref_ptr<ComposerGlobal>> globals;
    ShaderUnitList modes[3];
};

Builtins makeBuiltins()
{
    Builtins made;
    for (int i = 0; i < 8; ++i)
    {
        osg::ref_ptr<ComposerGlobal> global = new ComposerGlobal(quv::format("quvfx_TexCoord%d", i));
        global->units.push_back(
            new ShaderUnit("FragmentHeader", quv::format("#define quvfx_TexCoord%d gl_TexCoord[%d].st", i, i), 0));
        made.globals.push_back(global);
    }
    const char* const uniforms[][2] = {
        {"osg_FrameNumber", "int"},       {"osg_FrameTime", "float"},      {"osg_DeltaFrameTime", "float"},
        {"osg_ViewMatrix", "mat4"},       {"osg_ViewMatrixInverse", "mat4"}, {"quv_ClearColor", "vec4"},
        {"quv_ScreenSize", "ivec2"},      {"quv_NearFarPlane", "vec2"},    {"quv_ViewMatrix", "mat4"},
        {"quv_ViewMatrixInverse", "mat4"}, {"quv_MonoViewMatrix", "mat4"},  {"quv_MonoViewMatrixInverse", "mat4"}};
    for (const auto& uniform : uniforms)
        made.globals.push_back(createUniformGlobal(uniform[0], uniform[1]));
    const char* const defines[] = {"#define QUVFX_LIGHTING", "#define QUVFX_FOG", "#define QUVFX_SHADOW"};
    for (int mode = 0; mode < 3; ++mode)
    {
        made.modes[mode].push_back(new ShaderUnit("VertexHeader", defines[mode], -1000));
        made.modes[mode].push_back(new ShaderUnit("FragmentHeader", defines[mode], -1000));
    }
    return made;
}

// Made once, on first use from any thread (composers are also loaded on the model loader's thread).
const Builtins& builtins()
{
    static const Builtins shared = makeBuiltins();
    return shared;
}

} // namespace

const std::vector<osg::ref_ptr<ComposerGlobal>>& builtinGlobals()
{
    return builtins().globals;
}

const ShaderUnitList& modeUnits(int mode)
{
    static const ShaderUnitList none;
    switch (mode)
    {
    case LightingMode:
        return builtins().modes[0];
    case FogMode:
        return builtins().modes[1];
    case ShadowMode:
        return builtins().modes[2];
    default:
        return none;
    }
}

} // namespace quvfx
