#include "render/profiler/QuvDrawCallProfiler.h"

#include "core/QuvEngineState.h"
#include "platform/Module.h"
#include "render/profiler/DrawCallProfilerState.h"
#include "render/quvosg/RenderStage.h"
#include "render/quvosg/StateApply.h"

#include <json/writer.h>

#include <osg/GLExtensions>
#include <osg/Notify>
#include <osgDB/DynamicLibrary>
#include <osgUtil/RenderStage>

#include <cstdint>
#include <functional>

namespace quv {
namespace drawcalls {

ProfilerState& profilerState()
{
    static ProfilerState state;
    return state;
}

} // namespace drawcalls
} // namespace quv

namespace {

using quv::drawcalls::ProfilerState;
using quv::drawcalls::profilerState;

const char* const kHookLibrary = "libquvhook.so";

const char* const kBlackVertex = "void main()\n{\n\tgl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n}\n";
const char* const kBlackFragment = "void main()\n{\n\tgl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);\n}\n";

ProfilerState& p() { return profilerState(); }

// Calls from other threads (none draw today) and the profiler's own go straight through.
bool onRenderThread() { return !p().passThrough && std::this_thread::get_id() == p().renderThread; }

bool mayExecute()
{
    const ProfilerState& s = p();
    return !s.skipDraws && !(s.selectedCall > 0 && s.callCount >= s.selectedCall);
}

std::string maskText(GLbitfield mask)
{
    std::string text;
    const std::pair<GLbitfield, const char*> parts[] = {
        {GL_COLOR_BUFFER_BIT, "color"}, {GL_DEPTH_BUFFER_BIT, "depth"}, {GL_STENCIL_BUFFER_BIT, "stencil"}};
    for (const auto& part : parts)
    {
        if (!(mask & part.first))
            continue;
        if (!text.empty())
            text += " + ";
        text += part.second;
    }
    return text;
}

// ---- Names of what is drawn --------------------------------------------------

bool findObjectName(const osg::Node* node, std::string& name, int depth = 0)
{
    if (!node || depth > 64)
        return false;
    if (node->getUserValue("quv.object.name", name))
        return true;
    for (const osg::Group* parent : node->getParents())
        if (findObjectName(parent, name, depth + 1))
            return true;
    return false;
}

void nameNode(const osg::Node& node, Json::Value& record)
{
    std::string name;
    record["name"] = findObjectName(&node, name) ? name : std::string("Unknown");
    record["sub_name"] = node.getName();
}

void nameDrawable(const osg::Drawable& drawable, Json::Value& record)
{
    std::string name;
    bool found = false;
    for (const osg::Group* parent : drawable.getParents())
        if ((found = findObjectName(parent, name)))
            break;
    record["name"] = found ? name : std::string("Unknown");
    std::string subName = drawable.getName();
    for (const osg::Group* parent : drawable.getParents())
    {
        if (!subName.empty())
            break;
        subName = parent->getName();
    }
    record["sub_name"] = subName;
}

// Names after the first parent of the state set; false when it has none.
bool nameAfter(const osg::StateSet& set, Json::Value& record)
{
    for (const osg::Node* parent : set.getParents())
    {
        if (const osg::Drawable* drawable = parent->asDrawable())
            nameDrawable(*drawable, record);
        else
            nameNode(*parent, record);
        return true;
    }
    return false;
}

// The scene-graph library reports no drawable being drawn, so the names come
// from the applied state sets, innermost first: the one applied on its own
// for the draw, then the state's stack from the top down.
void nameDraw(Json::Value& record)
{
    record["name"] = record["call"].asString();
    record["sub_name"] = "";
    if (p().innermostStateSet && nameAfter(*p().innermostStateSet, record))
        return;
    const osg::State::StateSetStack& stack = p().state->getStateSetStack();
    for (auto set = stack.rbegin(); set != stack.rend(); ++set)
        if (nameAfter(**set, record))
            return;
}

// ---- The recorded tree ---------------------------------------------------------

std::string stageName(osgUtil::RenderStage& stage)
{
    std::string name = stage.getName();
    if (name.empty() && stage.getCamera())
    {
        stage.getCamera()->getUserValue("quv.profiler.name", name);
        if (name.empty())
            name = stage.getCamera()->getName();
    }
    return name;
}

Json::Value stageNode(osgUtil::RenderStage& stage)
{
    Json::Value node(Json::objectValue);
    node["stage"] = true;
    node["name"] = stageName(stage);
    node["id"] = Json::UInt64(reinterpret_cast<std::uintptr_t>(&stage));
    node["target"] = stage.getFrameBufferObject() ? "texture" : "window";
    const osg::Viewport* viewport = stage.getViewport();
    node["width"] = viewport ? static_cast<int>(viewport->width()) : 0;
    node["height"] = viewport ? static_cast<int>(viewport->height()) : 0;
    node["children"] = Json::Value(Json::arrayValue);
    return node;
}

void addRecord(Json::Value&& record)
{
    ProfilerState& s = p();
    const std::vector<osgUtil::RenderStage*>& path = quvosg::getRenderStageStack(s.state->getContextID());
    if (path != s.stagePath)
    {
        std::size_t k = 0;
        while (k < path.size() && k < s.stagePath.size() && path[k] == s.stagePath[k])
            ++k;
        for (std::size_t pop = s.stagePath.size() - k; pop > 0; --pop)
        {
            s.stagePath.pop_back();
            if (s.nodeStack.size() > 1)
                s.nodeStack.pop_back();
        }
        for (std::size_t i = k; i < path.size(); ++i)
        {
            s.stagePath.push_back(path[i]);
            Json::Value& added = (*s.nodeStack.back())["children"].append(stageNode(*path[i]));
            s.nodeStack.push_back(&added);
        }
    }
    if (!record.isMember("name"))
        nameDraw(record);
    (*s.nodeStack.back())["children"].append(std::move(record));
}

void countCall()
{
    ProfilerState& s = p();
    if (s.depthView && s.state->getLastAppliedMode(GL_DEPTH_TEST))
        s.savedProjection = s.state->getProjectionMatrix();
    ++s.callCount;
    if (s.selectedCall > 0 && s.callCount >= s.selectedCall)
        quv::drawcalls::captureSelected(s, false);
}

// A call that may execute: timed and recorded while recording, then counted.
void runCounted(const char* call, const std::function<void()>& real, const std::function<void(Json::Value&)>& describe)
{
    ProfilerState& s = p();
    const bool recording = s.record && s.timer && !s.nodeStack.empty();
    if (recording)
        s.timer->beginCall();
    real();
    if (recording)
    {
        Json::Value record(Json::objectValue);
        record["time"] = s.timer->endCall();
        record["call"] = call;
        if (describe)
            describe(record);
        addRecord(std::move(record));
    }
    countCall();
}

// ---- Hooks ---------------------------------------------------------------------

void GL_APIENTRY hookViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (onRenderThread() && p().tinyViewport)
        return p().real.viewport(0, 0, 1, 1);
    p().real.viewport(x, y, width, height);
}

void GL_APIENTRY hookClear(GLbitfield mask)
{
    if (!onRenderThread() || mask == 0)
        return p().real.clear(mask);
    if (!mayExecute())
        return;
    runCounted("glClear", [mask] { p().real.clear(mask); }, [mask](Json::Value& record) {
        record["clear_mask"] = Json::UInt(mask);
        record["name"] = "glClear";
        record["sub_name"] = maskText(mask);
    });
}

// A draw: counted, suppressed when it may not execute.
template <class Run>
void draw(const char* name, Run&& run)
{
    if (!onRenderThread())
        return run();
    if (!mayExecute())
        return;
    runCounted(name, run, nullptr);
}

void GL_APIENTRY hookDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    draw("glDrawArrays", [=] { p().real.drawArrays(mode, first, count); });
}

void GL_APIENTRY hookDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    draw("glDrawElements", [=] { p().real.drawElements(mode, count, type, indices); });
}

void GL_APIENTRY hookDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const void* pixels)
{
    draw("glDrawPixels", [=] { p().real.drawPixels(width, height, format, type, pixels); });
}

void GL_APIENTRY hookCallList(GLuint list)
{
    draw("glCallList", [=] { p().real.callList(list); });
}

void GL_APIENTRY hookCallLists(GLsizei n, GLenum type, const void* lists)
{
    draw("glCallLists", [=] { p().real.callLists(n, type, lists); });
}

void GL_APIENTRY hookBegin(GLenum mode)
{
    draw("glBegin", [=] { p().real.begin(mode); });
}

void GL_APIENTRY hookEnd() { p().real.end(); }

void GL_APIENTRY hookTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                                GLint border, GLenum format, GLenum type, const void* pixels)
{
    p().real.texImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

void GL_APIENTRY hookTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                   GLenum format, GLenum type, const void* pixels)
{
    p().real.texSubImage2D(target, level, x, y, width, height, format, type, pixels);
}

// A copy out of the frame buffer: counted, but still run (uncounted) when it
// may not execute, because later drawing reads what it copies.
template <class Run>
void copy(const char* name, const std::string& subName, const char* label, Run&& run)
{
    if (!onRenderThread() || !mayExecute())
        return run();
    runCounted(name, run, [&](Json::Value& record) {
        record["name"] = label;
        record["sub_name"] = subName;
    });
}

void GL_APIENTRY hookCopyTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width,
                                    GLsizei height, GLint border)
{
    copy("glCopyTexImage2D", "", "Copy Framebuffer",
         [=] { p().real.copyTexImage2D(target, level, internalFormat, x, y, width, height, border); });
}

void GL_APIENTRY hookCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y,
                                       GLsizei width, GLsizei height)
{
    copy("glCopyTexSubImage2D", "", "Copy Framebuffer",
         [=] { p().real.copyTexSubImage2D(target, level, xOffset, yOffset, x, y, width, height); });
}

void GL_APIENTRY hookBlitFramebuffer(GLint x0, GLint y0, GLint x1, GLint y1, GLint dx0, GLint dy0, GLint dx1,
                                     GLint dy1, GLbitfield mask, GLenum filter)
{
    copy("glBlitFramebuffer", maskText(mask), "Multisample FBO",
         [=] { p().real.blitFramebuffer(x0, y0, x1, y1, dx0, dy0, dx1, dy1, mask, filter); });
}

void GL_APIENTRY hookUseProgram(GLuint program)
{
    ProfilerState& s = p();
    if (onRenderThread() && s.overrideProgram && !s.letProgramThrough)
        return;
    s.real.useProgram(program);
}

void hookStateApply(osg::State* state, const osg::StateSet* set)
{
    ProfilerState& s = p();
    if (state == s.state.get() && onRenderThread())
        s.innermostStateSet = set;
    s.real.stateApply(state, set);
}

struct HookEntry
{
    const char* name;   // for the warning
    const char* symbol; // exported name
    void** real;
    void* hook;
};

std::vector<HookEntry> hookTable(quv::drawcalls::RealEntries& real)
{
    auto entry = [](const char* name, auto& slot, auto hook) {
        return HookEntry{name, name, reinterpret_cast<void**>(&slot), reinterpret_cast<void*>(hook)};
    };
    return {entry("glViewport", real.viewport, &hookViewport),
            entry("glClear", real.clear, &hookClear),
            entry("glDrawArrays", real.drawArrays, &hookDrawArrays),
            entry("glDrawElements", real.drawElements, &hookDrawElements),
            entry("glDrawPixels", real.drawPixels, &hookDrawPixels),
            entry("glCallList", real.callList, &hookCallList),
            entry("glCallLists", real.callLists, &hookCallLists),
            entry("glBegin", real.begin, &hookBegin),
            entry("glEnd", real.end, &hookEnd),
            entry("glTexImage2D", real.texImage2D, &hookTexImage2D),
            entry("glTexSubImage2D", real.texSubImage2D, &hookTexSubImage2D),
            entry("glCopyTexImage2D", real.copyTexImage2D, &hookCopyTexImage2D),
            entry("glCopyTexSubImage2D", real.copyTexSubImage2D, &hookCopyTexSubImage2D),
            // Not a GL entry: tells the names of what is drawn (see nameDraw).
            HookEntry{"osg::State::apply", "_ZN3osg5State5applyEPKNS_8StateSetE",
                      reinterpret_cast<void**>(&real.stateApply), reinterpret_cast<void*>(&hookStateApply)}};
}

// The scene graph calls these two through its extension table, not through
// an import slot.
void patchExtensionEntries(ProfilerState& s)
{
    osg::GLExtensions* extensions = osg::GLExtensions::Get(s.state->getContextID(), true);
    if (extensions->glUseProgram && extensions->glUseProgram != &hookUseProgram)
    {
        s.real.useProgram = extensions->glUseProgram;
        extensions->glUseProgram = &hookUseProgram;
        s.useProgramPatched = true;
    }
    if (extensions->glBlitFramebuffer && extensions->glBlitFramebuffer != &hookBlitFramebuffer)
    {
        s.real.blitFramebuffer = extensions->glBlitFramebuffer;
        extensions->glBlitFramebuffer = &hookBlitFramebuffer;
        s.blitPatched = true;
    }
}

void unpatchExtensionEntries(ProfilerState& s)
{
    if (!s.state)
        return;
    osg::GLExtensions* extensions = osg::GLExtensions::Get(s.state->getContextID(), false);
    if (!extensions)
        return;
    if (s.useProgramPatched)
        extensions->glUseProgram = s.real.useProgram;
    if (s.blitPatched)
        extensions->glBlitFramebuffer = s.real.blitFramebuffer;
    s.useProgramPatched = s.blitPatched = false;
}

void replaceTimesWithMilliseconds(Json::Value& children, DrawCallTimer& timer)
{
    if (!children.isArray())
        return;
    for (Json::Value& element : children)
    {
        if (element.get("stage", false).asBool())
            replaceTimesWithMilliseconds(element["children"], timer);
        else if (element.isMember("time"))
            element["time"] = timer.getTime(element["time"].asUInt());
    }
}

} // namespace

namespace quv {

bool profiler_hooks_installed() { return p().hookLibrary.valid(); }

bool profiler_install_hooks(osg::State* state)
{
    ProfilerState& s = p();
    if (s.hookLibrary.valid())
        return true;
    if (!state)
        return false;
    const std::string path = QuvEngineState::get().installDirectory + "bin/" + kHookLibrary;
    s.hookLibrary = osgDB::DynamicLibrary::loadLibrary(path);
    if (!s.hookLibrary)
        return false;
    s.installHook = reinterpret_cast<int (*)(void*, void*, void*, void*)>(s.hookLibrary->getProcAddress("quvhook_install"));
    s.uninstallHook = reinterpret_cast<int (*)(void*)>(s.hookLibrary->getProcAddress("quvhook_uninstall"));
    s.setInclusiveACL =
        reinterpret_cast<int (*)(unsigned long*, int, void*)>(s.hookLibrary->getProcAddress("quvhook_set_acl"));
    if (!s.installHook || !s.uninstallHook || !s.setInclusiveACL)
    {
        profiler_remove_hooks();
        return false;
    }
    s.selectedCall = s.callCount = s.lastCallCount = 0;
    s.state = state;
    s.renderThread = std::this_thread::get_id();
    drawcalls::createInspectionResources(s);
    s.blackProgram = new osg::Program;
    s.blackProgram->addShader(new osg::Shader(osg::Shader::VERTEX, kBlackVertex));
    s.blackProgram->addShader(new osg::Shader(osg::Shader::FRAGMENT, kBlackFragment));
    for (const HookEntry& entry : hookTable(s.real))
    {
        *entry.real = platform::globalSymbol(entry.symbol);
        auto* handle = new std::uint64_t(0);
        s.hookHandles.push_back(handle);
        unsigned long thisThread = 0;
        if (*entry.real && s.installHook(*entry.real, entry.hook, nullptr, handle) == 0)
            s.setInclusiveACL(&thisThread, 1, handle);
        else
            osg::notify(osg::WARN) << "** WARNING: Failed to hook " << entry.name << std::endl;
    }
    s.patchPending = true;
    return true;
}

void profiler_remove_hooks()
{
    ProfilerState& s = p();
    for (std::uint64_t* handle : s.hookHandles)
    {
        if (*handle && s.uninstallHook)
            s.uninstallHook(handle);
        delete handle;
    }
    s.hookHandles.clear();
    unpatchExtensionEntries(s);
    s.installHook = nullptr;
    s.uninstallHook = nullptr;
    s.setInclusiveACL = nullptr;
    s.hookLibrary = nullptr;
    s.state = nullptr;
    s.timer = nullptr;
    s.inspectionViewport = nullptr;
    s.colorTexture = nullptr;
    s.depthTexture = nullptr;
    s.inspectionStateSet = nullptr;
    s.colorProgram = s.depthProgram = s.splitProgram = nullptr;
    s.inspectionProjection = s.inspectionModelView = nullptr;
    s.blackProgram = nullptr;
    s.nodeStack.clear();
    s.stagePath.clear();
}

void profiler_set_viewport_size(int width, int height)
{
    if (p().inspectionViewport)
        p().inspectionViewport->setViewport(0, 0, width, height);
}

void profiler_begin_frame(unsigned flags, std::uint64_t selected)
{
    ProfilerState& s = p();
    if (!s.hookLibrary || !s.state)
        return;
    if (s.patchPending)
    {
        s.patchPending = false;
        patchExtensionEntries(s);
    }
    if (selected > 0)
        drawcalls::clearInspectionArea(s);
    s.selectedCall = selected;
    s.callCount = s.lastCallCount = 0;
    s.captured = false;
    s.depthView = (flags & 0x4) != 0;
    s.splitView = (flags & 0x6) == 0x6;
    s.record = (flags & 0x1) != 0;
    s.tinyViewport = (flags & 0x8) != 0;
    s.overrideProgram = (flags & 0x10) != 0;
    s.skipDraws = (flags & 0x40) != 0;
    if (s.overrideProgram)
    {
        s.letProgramThrough = true;
        quvosg::applyAttribute(*s.state, s.blackProgram.get());
        s.letProgramThrough = false;
    }
    s.selectionJson.clear();
    s.frameJson = Json::Value();
    s.nodeStack.clear();
    s.stagePath.clear();
    s.innermostStateSet = nullptr;
    if (s.record)
    {
        s.nodeStack.push_back(&s.frameJson);
        if (!s.timer)
            s.timer = DrawCallTimer::create(osg::GLExtensions::Get(s.state->getContextID(), true));
        s.timer->reset();
    }
}

void profiler_end_frame()
{
    ProfilerState& s = p();
    if (!s.hookLibrary || !s.state)
        return;
    s.lastCallCount = s.callCount;
    if (s.record)
    {
        s.frameJson["call_count"] = Json::UInt64(s.callCount);
        if (!s.frameJson.isMember("children"))
            s.frameJson["children"] = Json::Value();
        if (s.timer)
        {
            s.timer->finish();
            replaceTimesWithMilliseconds(s.frameJson["children"], *s.timer);
        }
    }
    s.tinyViewport = false;
    s.skipDraws = false;
    if (s.overrideProgram)
    {
        s.overrideProgram = false;
        if (s.real.useProgram)
            s.real.useProgram(0);
        // The state must not believe the black program is still bound.
        s.state->setLastAppliedProgramObject(nullptr);
        s.state->dirtyAllAttributes();
    }
    s.selectedCall = 0;
    s.record = false;
    s.nodeStack.clear();
    s.stagePath.clear();
    drawcalls::drawInspection(s);
}

std::uint64_t profiler_get_draw_call_count() { return p().lastCallCount; }

std::string profiler_get_frame_json() { return p().frameJson.toStyledString(); }

std::string profiler_get_selection_json() { return p().selectionJson.toStyledString(); }

void profiler_capture_selected(bool force) { drawcalls::captureSelected(p(), force); }

} // namespace quv
