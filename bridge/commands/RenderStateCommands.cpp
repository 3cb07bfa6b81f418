// Node texture and render-state commands: textures, stencil, depth, blending,
// culling, alpha test, polygon mode, clip planes, texture combiners, matrices
// and coordinate generation of a node or of its named part. param1 is mostly
// the node id and the message the part's name. The stencil, combiner,
// separate alpha and blend colour values are filled over several commands in
// the calling thread's side registers before the last one applies them.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"
#include "scene/QuvNode.h"

#include <algorithm>

namespace QuvPython {

namespace {

PyObject* Cmd_Node_SetTexture(const QuvCommandRecord& r)
{
    quv().Node_SetTexture(r.param1, r.param2, r.message, toInt(r.x), toInt(r.q), PendingText().c_str(), toInt(r.y),
                          toInt(r.z));
    return none();
}

// Selectors 1 and 2 fill the stencil record; 3 applies it.
PyObject* Cmd_Node_SetStencilFunc(const QuvCommandRecord& r)
{
    if (!StoreSideRegisters(r) && r.param1 == 3)
        quv().Node_SetStencilFunc(r.param2, &StencilRecord(), r.message, toInt(r.x));
    return none();
}

PyObject* Cmd_Node_SetMode(const QuvCommandRecord& r)
{
    quv().Node_SetMode(r.param1, r.message, r.param2, toBool(r.x), toInt(r.y), toInt(r.z));
    return none();
}

// Kind 1 is a media texture, whose script object is an audio object.
PyObject* Cmd_Node_GetTexture(const QuvCommandRecord& r)
{
    int kind = 0;
    const int id = quv().Node_GetTexture(r.param1, kind, r.message, r.param2, toInt(r.x));
    return OrNone(ScriptObject(id, kind == 1 ? 5 : 15));
}

PyObject* Cmd_Node_SetClipPlane(const QuvCommandRecord& r)
{
    const std::array<float, 16>& plane = PendingMatrix();
    quv().Node_SetClipPlane(r.param1, r.param2, plane[0], plane[1], plane[2], plane[3], toInt(r.y), r.message,
                            toInt(r.x));
    return none();
}

PyObject* Cmd_Node_SetScreenGrabTexture(const QuvCommandRecord& r)
{
    quv().Node_SetScreenGrabTexture(r.param1, r.param2, toInt(r.x), r.message, toInt(r.y));
    return none();
}

PyObject* Cmd_Node_SetBumpMap(const QuvCommandRecord& r)
{
    quv().Node_SetBumpMap(r.param1, r.param2, r.message, toInt(r.x), toInt(r.y), toInt(r.z));
    return none();
}

PyObject* Cmd_Node_SetPolygonMode(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 0: quv().Node_SetZOffset(r.param1, r.x, r.y, r.message, toInt(r.q)); break;
    case 1: quv().Node_SetPolygonMode(r.param1, toInt(r.x), r.message, toInt(r.q)); break;
    case 2: quv().Node_SetLineWidth(r.param1, r.x, r.message, toInt(r.q)); break;
    case 3: quv().Node_SetPointSize(r.param1, r.x, r.message, toInt(r.q)); break;
    default: break;
    }
    return none();
}

// Selectors 0 to 3 fill a quarter of the combiner each; 4 sets the scales
// and applies it.
PyObject* Cmd_Node_SetTextureBlend(const QuvCommandRecord& r)
{
    if (StoreSideRegisters(r) || r.param1 != 4)
        return none();
    QuvTextureCombiner& combiner = CombinerRecord();
    combiner.scaleRGB = r.z;
    combiner.scaleAlpha = r.q;
    quv().Node_SetTextureBlend(r.param2, &combiner, r.message, toInt(r.x), toInt(r.y));
    return none();
}

PyObject* Cmd_Node_SetTextureMatrix(const QuvCommandRecord& r)
{
    quv().Node_SetTextureMatrix(r.param1, PendingMatrix().data(), toBool(r.x), r.message, r.param2, toInt(r.y));
    return none();
}

PyObject* Cmd_Node_SetTextureGen(const QuvCommandRecord& r)
{
    QuvTextureGen gen;
    gen.mode = toInt(r.x);
    if (toBool(r.z))
        std::copy(PendingMatrix().begin(), PendingMatrix().end(), gen.matrix);
    else
        for (int i = 0; i < 16; ++i)
            gen.matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    quv().Node_SetTextureGen(r.param1, &gen, r.message, r.param2, toInt(r.y));
    return none();
}

PyObject* Cmd_Node_SetState(const QuvCommandRecord& r)
{
    // Selectors 4 and 6 only keep values for later selectors, so they reach for no engine.
    if (StoreSideRegisters(r))
        return none();
    switch (r.param2)
    {
    case 0: quv().Node_SetDepthFunc(r.param1, toInt(r.x), r.message, toInt(r.y)); break;
    case 1:
        quv().Node_SetBlendFunc(r.param1, toInt(r.x), toInt(r.y), SeparateAlphaFactors()[0], SeparateAlphaFactors()[1],
                                r.message, toInt(r.z));
        break;
    case 2: quv().Node_SetCullFace(r.param1, toInt(r.x), r.message, toInt(r.y)); break;
    case 3: quv().Node_SetAlphaFunc(r.param1, toInt(r.x), r.y, r.message, toInt(r.z)); break;
    case 5: quv().Node_SetDepthRange(r.param1, r.x, r.y, r.message, toInt(r.z)); break;
    case 7:
    {
        const std::array<float, 4>& colour = BlendColour();
        quv().Node_SetBlendColor(r.param1, colour[0], colour[1], colour[2], colour[3], r.message, toInt(r.x));
        break;
    }
    default: break;
    }
    return none();
}

PyObject* Cmd_Node_SetTextureAnisotropy(const QuvCommandRecord& r)
{
    quv().Node_SetTextureAnisotropy(r.param1, r.x, r.message, r.param2, toInt(r.y));
    return none();
}

PyObject* Cmd_Node_SetTexQuadDisplayMode(const QuvCommandRecord& r)
{
    if (r.param1 == 1)
        quv().Node_SetTexQuadDisplayMode(r.param2, toInt(r.x), r.message, toInt(r.y));
    return none();
}

} // namespace

void RegisterRenderStateCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {18, &Cmd_Node_SetTexture},
        {42, &Cmd_Node_SetStencilFunc},
        {73, &Cmd_Node_SetMode},
        {91, &Cmd_Node_GetTexture},
        {120, &Cmd_Node_SetClipPlane},
        {149, &Cmd_Node_SetScreenGrabTexture},
        {234, &Cmd_Node_SetBumpMap},
        {276, &Cmd_Node_SetPolygonMode},
        {302, &Cmd_Node_SetTextureBlend},
        {310, &Cmd_Node_SetTextureMatrix},
        {312, &Cmd_Node_SetTextureGen},
        {354, &Cmd_Node_SetState},
        {385, &Cmd_Node_SetTextureAnisotropy},
        {401, &Cmd_Node_SetTexQuadDisplayMode},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
