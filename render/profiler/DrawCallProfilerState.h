#pragma once
// The draw-call profiler's process-wide state, shared by its recording
// (QuvDrawCallProfiler.cpp) and its inspection view (QuvDrawCallView.cpp).
// Render thread only: not locked.

#include "render/profiler/DrawCallTimer.h"

#include <json/value.h>

#include <osg/GL>
#include <osg/Matrixd>
#include <osg/Program>
#include <osg/State>
#include <osg/StateSet>
#include <osg/Texture2D>
#include <osg/Viewport>
#include <osg/ref_ptr>

#include <cstdint>
#include <thread>
#include <vector>

namespace osgDB {
class DynamicLibrary;
}
namespace osgUtil {
class RenderStage;
}

namespace quv {
namespace drawcalls {

struct RealEntries
{
    void(GL_APIENTRY* viewport)(GLint, GLint, GLsizei, GLsizei) = nullptr;
    void(GL_APIENTRY* clear)(GLbitfield) = nullptr;
    void(GL_APIENTRY* drawArrays)(GLenum, GLint, GLsizei) = nullptr;
    void(GL_APIENTRY* drawElements)(GLenum, GLsizei, GLenum, const void*) = nullptr;
    void(GL_APIENTRY* drawPixels)(GLsizei, GLsizei, GLenum, GLenum, const void*) = nullptr;
    void(GL_APIENTRY* callList)(GLuint) = nullptr;
    void(GL_APIENTRY* callLists)(GLsizei, GLenum, const void*) = nullptr;
    void(GL_APIENTRY* begin)(GLenum) = nullptr;
    void(GL_APIENTRY* end)() = nullptr;
    void(GL_APIENTRY* texImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) = nullptr;
    void(GL_APIENTRY* texSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*) = nullptr;
    void(GL_APIENTRY* copyTexImage2D)(GLenum, GLint, GLenum, GLint, GLint, GLsizei, GLsizei, GLint) = nullptr;
    void(GL_APIENTRY* copyTexSubImage2D)(GLenum, GLint, GLint, GLint, GLint, GLint, GLsizei, GLsizei) = nullptr;
    void(GL_APIENTRY* useProgram)(GLuint) = nullptr;
    void(GL_APIENTRY* blitFramebuffer)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum) = nullptr;
    // osg::State::apply(const osg::StateSet*), called as a free function.
    void (*stateApply)(osg::State*, const osg::StateSet*) = nullptr;
};

struct ProfilerState
{
    osg::ref_ptr<osgDB::DynamicLibrary> hookLibrary;
    int (*installHook)(void*, void*, void*, void*) = nullptr;
    int (*uninstallHook)(void*) = nullptr;
    int (*setInclusiveACL)(unsigned long*, int, void*) = nullptr;
    std::vector<std::uint64_t*> hookHandles;
    RealEntries real;
    std::thread::id renderThread;

    osg::ref_ptr<osg::State> state;
    osg::ref_ptr<DrawCallTimer> timer;
    std::uint64_t callCount = 0;
    std::uint64_t lastCallCount = 0;
    std::uint64_t selectedCall = 0;
    bool record = false;
    bool tinyViewport = false;
    bool overrideProgram = false;
    bool letProgramThrough = false;
    bool skipDraws = false;
    bool depthView = false;
    bool splitView = false;
    bool captured = false;
    bool patchPending = true;
    bool passThrough = false; // the profiler's own drawing and copies are not counted
    bool useProgramPatched = false;
    bool blitPatched = false;
    Json::Value frameJson;
    Json::Value selectionJson;
    std::vector<Json::Value*> nodeStack;
    std::vector<osgUtil::RenderStage*> stagePath;
    // The state set applied last on its own: the scene graph applies the
    // innermost state set of what it draws that way, not on the state's stack.
    const osg::StateSet* innermostStateSet = nullptr;
    osg::ref_ptr<osg::Program> blackProgram;

    // Inspection view.
    osg::ref_ptr<osg::Viewport> inspectionViewport;
    osg::ref_ptr<osg::Texture2D> colorTexture;
    osg::ref_ptr<osg::Texture2D> depthTexture;
    osg::Matrixd savedProjection;
    double zNear = 0.0;
    double zFar = 1.0;
    osg::ref_ptr<osg::StateSet> inspectionStateSet;
    osg::ref_ptr<osg::Program> colorProgram;
    osg::ref_ptr<osg::Program> depthProgram;
    osg::ref_ptr<osg::Program> splitProgram;
    osg::ref_ptr<osg::RefMatrixd> inspectionProjection;
    osg::ref_ptr<osg::RefMatrixd> inspectionModelView;
};

// The one state.
ProfilerState& profilerState();

// Inspection view: resources made at installation, the clearing of the
// inspection area, the capture of the selected call and the final drawing.
void createInspectionResources(ProfilerState& p);
void clearInspectionArea(ProfilerState& p);
void captureSelected(ProfilerState& p, bool force);
void drawInspection(ProfilerState& p);

} // namespace drawcalls
} // namespace quv
