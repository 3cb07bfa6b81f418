// Texture, texture quad, shader, uniform and program commands, the node
// commands that apply or clear them, and saving nodes and textures. param1
// or param2 carries the object id, the other field or int(x) the texture
// kind, as each row says.

#include "bridge/PythonApi.h"

#include "bridge/BridgeState.h"
#include "bridge/CommandTable.h"
#include "bridge/ImageMemoryView.h"
#include "bridge/ScriptObjects.h"
#include "bridge/commands/CommandFamilies.h"
#include "bridge/commands/QueryResults.h"
#include "bridge/commands/SideRegisters.h"
#include "core/Quv.h"

#include <osg/Image>

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>

namespace QuvPython {

namespace {

// The 3x3 matrix of a record: the first three elements of the pending
// matrix's rows 0 and 1, then x, y, z.
std::array<float, 16> matrix3(const QuvCommandRecord& r)
{
    const std::array<float, 16>& m = PendingMatrix();
    return {m[0], m[1], m[2], m[4], m[5], m[6], r.x, r.y, r.z};
}

PyObject* Cmd_AddTexture(const QuvCommandRecord& r)
{
    if (toInt(r.q) == 1)
        return PyLong_FromLong(quv().Tex_Copy(r.param1, r.param2));
    return PyLong_FromLong(quv().AddTexture(r.message, r.param1, r.param2));
}

PyObject* Cmd_AddTextureQuad(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddTextureQuad(r.param1, r.param2, r.x, r.y));
}

// Selector 2 hands back every byte the writer put into the stream.
PyObject* Cmd_Save(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 0: return BoolObject(quv().Node_Save(r.param1, r.message));
    case 1: return BoolObject(quv().Tex_Save(r.param1, toInt(r.x), r.message, toInt(r.y)));
    case 2:
    {
        std::ostringstream stream;
        if (!quv().Tex_SaveToBuffer(r.param1, toInt(r.x), r.message, stream, toInt(r.y), toInt(r.z)))
            return none();
        const std::string bytes = stream.str();
        return PyBytes_FromStringAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
    }
    default: return none();
    }
}

PyObject* Cmd_Tex_LoadFile(const QuvCommandRecord& r)
{
    return BoolObject(quv().Tex_LoadFile(r.param1, r.message, r.param2, toInt(r.x), toInt(r.y)));
}

PyObject* Cmd_AddShader(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddShader(r.param1)); }

PyObject* Cmd_Shader_Load(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int id = r.param1;
    switch (r.param2)
    {
    case 0: return BoolObject(q.Shader_LoadVertexFile(id, r.message));
    case 1: return BoolObject(q.Shader_LoadVertexCode(id, r.message));
    case 2: return BoolObject(q.Shader_LoadFragmentFile(id, r.message));
    case 3: return BoolObject(q.Shader_LoadFragmentCode(id, r.message));
    case 4: q.Shader_Remove(id); break;
    case 5: q.Shader_AddUniform(id, toInt(r.x)); break;
    case 6: q.Shader_RemoveUniform(id, toInt(r.x)); break;
    case 7: q.Shader_SetAttribute(id, r.message, toInt(r.x)); break;
    case 8: return BoolObject(q.Shader_LoadGeometryFile(id, r.message));
    case 9: return BoolObject(q.Shader_LoadGeometryCode(id, r.message));
    case 10: q.Shader_Unapply(id); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_AddUniform(const QuvCommandRecord& r)
{
    return PyLong_FromLong(quv().AddUniform(r.message, r.param1, r.param2));
}

// The uniform's data type picks the form: bools, ints, floats, or a 3x3 or
// 4x4 float matrix; an unknown type (also a free id) makes no call.
PyObject* Cmd_Uniform_SetValue(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int type = q.Uniform_GetDataType(r.param1);
    if (type >= 1 && type <= 4)
    {
        bool values[4] = {toBool(r.x), toBool(r.y), toBool(r.z), toBool(r.q)};
        q.Uniform_SetValue(r.param1, r.param2, values);
    }
    else if (type >= 5 && type <= 8)
    {
        int values[4] = {toInt(r.x), toInt(r.y), toInt(r.z), toInt(r.q)};
        q.Uniform_SetValue(r.param1, r.param2, values);
    }
    else if (type >= 9 && type <= 15)
    {
        std::array<float, 16> values{};
        if (type == 14)
            values = matrix3(r);
        else if (type == 15)
            values = RecordMatrix4(r);
        else
            values = {r.x, r.y, r.z, r.q};
        q.Uniform_SetValue(r.param1, r.param2, values.data());
    }
    return none();
}

// The node rows that pass (node, object, message, int(x)).
template <void (Quv::*Member)(int, int, const char*, int)>
PyObject* Cmd_NodeApply(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.param2, r.message, toInt(r.x));
    return none();
}

// The texture rows that pass (id, param2, int(x), int(y)).
template <void (Quv::*Member)(int, int, int, int)>
PyObject* Cmd_TexSetPair(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.param2, toInt(r.x), toInt(r.y));
    return none();
}

PyObject* Cmd_Uniform_Set(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 0: quv().Uniform_Remove(r.param1); break;
    case 1: quv().Uniform_Unapply(r.param1); break;
    case 2: quv().Uniform_SetName(r.param1, r.message); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Node_SetUniform(const QuvCommandRecord& r)
{
    // Selectors 1, 3 and 5 store the name with one set of values.
    if (StoreSideRegisters(r))
        return none();
    Quv& q = quv();
    const int node = r.param2;
    switch (r.param1)
    {
    case 2:
        q.Node_SetUniformInt(node, UniformNameText().c_str(), toInt(r.y), UniformIntValues().data(), r.message,
                             toInt(r.x));
        break;
    case 4:
        q.Node_SetUniformFloat(node, UniformNameText().c_str(), toInt(r.y), UniformFloatValues().data(), r.message,
                               toInt(r.x));
        break;
    case 6:
        q.Node_SetUniformBool(node, UniformNameText().c_str(), toInt(r.y), UniformBoolValues().data(), r.message,
                              toInt(r.x));
        break;
    case 7:
    {
        float values[4] = {r.x, r.y, r.z, r.q};
        q.Node_SetProperty(node, r.message, values, 4);
        break;
    }
    case 8:
    {
        std::array<float, 16> m = RecordMatrix4(r);
        q.Node_SetProperty(node, r.message, m.data(), 16);
        break;
    }
    default: break;
    }
    return none();
}

PyObject* Cmd_AddFragmentProgram(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddFragmentProgram(r.message)); }

PyObject* Cmd_AddVertexProgram(const QuvCommandRecord& r) { return PyLong_FromLong(quv().AddVertexProgram(r.message)); }

template <void (Quv::*Member)(int, int, float, float, float, float)>
PyObject* Cmd_SetFourFloats(const QuvCommandRecord& r)
{
    (quv().*Member)(r.param1, r.param2, r.x, r.y, r.z, r.q);
    return none();
}

// The rows that create a texture from (param1, param2, int(x), int(y), int(z)).
template <int (Quv::*Member)(int, int, int, int, int)>
PyObject* Cmd_AddSizedTexture(const QuvCommandRecord& r)
{
    return PyLong_FromLong((quv().*Member)(r.param1, r.param2, toInt(r.x), toInt(r.y), toInt(r.z)));
}

PyObject* Cmd_Tex_Remove(const QuvCommandRecord& r)
{
    quv().Tex_Remove(r.param1, r.param2);
    return none();
}

PyObject* Cmd_Tex_SetCompression(const QuvCommandRecord& r)
{
    quv().Tex_SetCompression(r.param1, r.param2, toInt(r.x));
    return none();
}

// Selector 93 gives a view of the image's own bytes that keeps the image
// alive, so removing the texture or reloading it never leaves the script
// writing into freed memory.
PyObject* imageView(int id, int kind, int face)
{
    osg::Image* image = quv().Tex_GetImage(id, kind, face);
    if (!image || !image->data())
        return none();
    const std::size_t size = static_cast<std::size_t>(image->getImageSizeInBytes()) * static_cast<unsigned>(image->r());
    return ImageMemoryView(image, image->data(), size);
}

PyObject* Cmd_Tex_Get(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int id = r.param2;
    const int kind = toInt(r.x);
    switch (r.param1)
    {
    case 1:
    {
        int size[3] = {};
        q.Tex_GetSize(id, kind, size);
        return IntList(size, 3);
    }
    case 26: return PyLong_FromLong(q.Tex_GetFilter(id, kind, toInt(r.y)));
    case 27: return PyLong_FromLong(q.Tex_GetWrap(id, kind, toInt(r.y)));
    case 28: return StringObject(q.Tex_GetFilename(id, kind));
    case 29: return PyLong_FromLong(q.Tex_GetCompression(id, kind));
    case 30: return PyLong_FromLong(q.Tex_GetType(id, kind));
    case 35: return PyFloat_FromDouble(q.Tex_GetAnisotropy(id, kind));
    case 93: return imageView(id, kind, toInt(r.y));
    case 94: return PyLong_FromLong(q.Tex_GetPixelSize(id, kind));
    case 100: return PyLong_FromLong(q.Tex_GetPixelFormat(id, kind));
    case 115: return ResultBufferList(4, [&](float* out) { q.Tex_GetBorderRect(id, kind, out); });
    case 119: return PyLong_FromLong(q.Tex_GetMode(id, kind, toInt(r.y)));
    case 120: return PyLong_FromLong(q.Tex_GetAsyncStatus(id, kind));
    default: return PyLong_FromLong(0);
    }
}

PyObject* Cmd_Tex_SetAnisotropy(const QuvCommandRecord& r)
{
    quv().Tex_SetAnisotropy(r.param1, r.x, r.param2);
    return none();
}

PyObject* Cmd_Tex_Set(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int id = r.param1;
    const int kind = r.param2;
    const std::array<float, 16>& m = PendingMatrix();
    switch (toInt(r.x))
    {
    case 0: q.Tex_SetAutoScale(id, kind, toBool(r.y), nullptr); break;
    case 2: q.Tex_Hint(id, kind, toInt(r.y)); break;
    case 4: q.Tex_SetAutoScale(id, kind, toBool(r.y), m.data()); break;
    case 5: q.Tex_Unapply(id, kind, toInt(r.y)); break;
    case 6: q.Tex_SetMode(id, kind, toInt(r.y), toInt(r.z)); break;
    case 7: q.Tex_SetPixelFormat(id, kind, toInt(r.y)); break;
    case 8: q.Tex_SetBorderRect(id, kind, m[0], m[1], m[2], m[3]); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Tex_SetBorderColor(const QuvCommandRecord& r)
{
    quv().Tex_SetBorderColor(r.param1, r.param2, r.x, r.y, r.z, r.q);
    return none();
}

// One element of a uniform, by its data type; the count the member reports
// is clamped to the 16 values of the buffer.
PyObject* uniformElement(int id, int index)
{
    Quv& q = quv();
    const int type = q.Uniform_GetDataType(id);
    if (type < 1 || type > 15)
        return none();
    if (type <= 4)
    {
        bool values[16] = {};
        const int n = std::clamp(q.Uniform_GetValue(id, index, values), 0, 16);
        if (n == 1)
            return BoolObject(values[0]);
        unsigned char bytes[16] = {};
        std::copy(values, values + n, bytes);
        return n ? BoolList(bytes, n) : none();
    }
    if (type <= 8)
    {
        int values[16] = {};
        const int n = std::clamp(q.Uniform_GetValue(id, index, values), 0, 16);
        if (n == 1)
            return PyLong_FromLong(values[0]);
        return n ? IntList(values, n) : none();
    }
    float values[16] = {};
    const int n = std::clamp(q.Uniform_GetValue(id, index, values), 0, 16);
    if (n == 1)
        return PyFloat_FromDouble(values[0]);
    return n ? FloatList(values, n) : none();
}

PyObject* Cmd_Uniform_Get(const QuvCommandRecord& r)
{
    switch (r.param2)
    {
    case 1: return StringObject(quv().Uniform_GetName(r.param1));
    case 2: return uniformElement(r.param1, toInt(r.x));
    case 3: return PyLong_FromLong(quv().Uniform_GetArraySize(r.param1));
    case 4: return PyLong_FromLong(quv().Uniform_GetDataType(r.param1));
    default: return none();
    }
}

// q exactly 1.0 loads into texture param1; any other q (NaN too) makes a new one.
PyObject* Cmd_AddTextureFromBuffer(const QuvCommandRecord& r)
{
    const unsigned size = r.messageSize > 0 ? static_cast<unsigned>(r.messageSize) : 0u;
    const char* format = PendingText().c_str();
    if (r.q == 1.0f)
        return PyLong_FromLong(quv().Tex_LoadBuffer(r.param1, format, r.message, size, r.param2, toInt(r.x),
                                                    toInt(r.y)) ? 1 : 0);
    return PyLong_FromLong(quv().AddTextureFromBuffer(format, r.param1, r.message, size, r.param2));
}

PyObject* Cmd_Node_Clear(const QuvCommandRecord& r)
{
    Quv& q = quv();
    const int node = r.param1;
    const char* text = PendingText().c_str();
    switch (toInt(r.q))
    {
    case 0: q.Node_ClearAttribute(node, r.param2, r.message, toInt(r.x), toInt(r.y)); break;
    case 1: q.Node_ClearUniform(node, text, r.message, r.param2); break;
    case 2: q.Node_ClearEffect(node, text, r.message, r.param2); break;
    case 3: q.Node_DisableEffect(node, text, r.message, r.param2); break;
    case 4: q.Node_UnapplyTexture(node, r.param2, toInt(r.y), toInt(r.z), r.message, toInt(r.x)); break;
    case 5: q.Node_UnapplyShader(node, r.param2, r.message, toInt(r.x)); break;
    case 6: q.Node_UnapplyUniform(node, r.param2, r.message, toInt(r.x)); break;
    case 7: q.Node_UnapplyEffect(node, r.param2, r.message, toInt(r.x)); break;
    case 8: q.Node_UnapplyEffectComposer(node, r.param2, r.message, toInt(r.x)); break;
    default: break;
    }
    return none();
}

PyObject* Cmd_Tex_SetImageData(const QuvCommandRecord& r)
{
    return BoolObject(quv().Tex_SetImageData(r.param1, r.param2, toInt(r.x), toInt(r.y), toInt(r.z), r.message,
                                             r.messageSize, toInt(r.q)));
}

} // namespace

void RegisterTextureCommands()
{
    static const std::pair<int, CommandHandler> handlers[] = {
        {20, &Cmd_AddTexture},
        {148, &Cmd_AddTextureQuad},
        {155, &Cmd_Save},
        {173, &Cmd_Tex_LoadFile},
        {185, &Cmd_AddShader},
        {186, &Cmd_Shader_Load},
        {187, &Cmd_AddUniform},
        {188, &Cmd_Uniform_SetValue},
        {189, &Cmd_NodeApply<&Quv::Node_ApplyShader>},
        {190, &Cmd_NodeApply<&Quv::Node_ApplyUniform>},
        {191, &Cmd_TexSetPair<&Quv::Tex_SetWrap>},
        {192, &Cmd_TexSetPair<&Quv::Tex_SetFilter>},
        {218, &Cmd_Uniform_Set},
        {265, &Cmd_Node_SetUniform},
        {282, &Cmd_AddFragmentProgram},
        {283, &Cmd_AddVertexProgram},
        {284, &Cmd_NodeApply<&Quv::Node_ApplyVertexProgram>},
        {285, &Cmd_NodeApply<&Quv::Node_ApplyFragmentProgram>},
        {286, &Cmd_SetFourFloats<&Quv::VP_SetParam>},
        {287, &Cmd_SetFourFloats<&Quv::FP_SetParam>},
        {296, &Cmd_AddSizedTexture<&Quv::AddRenderTexture>},
        {336, &Cmd_Tex_Remove},
        {337, &Cmd_Tex_SetCompression},
        {338, &Cmd_Tex_Get},
        {342, &Cmd_Tex_SetAnisotropy},
        {361, &Cmd_Tex_Set},
        {366, &Cmd_Tex_SetBorderColor},
        {368, &Cmd_Uniform_Get},
        {381, &Cmd_AddSizedTexture<&Quv::AddBlankTexture>},
        {383, &Cmd_AddTextureFromBuffer},
        {387, &Cmd_Node_Clear},
        {389, &Cmd_Tex_SetImageData},
    };
    for (const auto& entry : handlers)
        SetCommandHandler(entry.first, entry.second);
}

} // namespace QuvPython
