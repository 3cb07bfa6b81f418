// The draw-call inspection view: what the selected call produced (colour,
// linear depth, or both side by side) drawn at the window's lower left.

#include "render/profiler/DrawCallProfilerState.h"
#include "render/profiler/QuvDrawCallProfiler.h"
#include "render/quvosg/CopyScreenToTexture.h"
#include "render/quvosg/RenderStage.h"
#include "render/quvosg/StateApply.h"

#include <osg/AlphaFunc>
#include <osg/BlendFunc>
#include <osg/Camera>
#include <osg/Depth>
#include <osg/FrameBufferObject>
#include <osg/TexEnv>
#include <osg/Uniform>
#include <osgUtil/RenderStage>

#include <algorithm>
#include <cmath>

namespace quv {
namespace drawcalls {

namespace {

const GLenum kFramebufferBinding = 0x8CA6;
const GLenum kDepthComponent24 = 0x81A6;

const char* const kVertex =
    "void main()\n{\n\tgl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n   gl_TexCoord[0] = gl_MultiTexCoord0;\n}\n";
const char* const kColorFragment =
    "uniform sampler2D colorBuffer;\nvoid main()\n{\n\tgl_FragColor = texture2D(colorBuffer, gl_TexCoord[0].st);\n}\n";
const char* const kDepthFragment =
    "uniform sampler2D depthBuffer;\nuniform float znear;\nuniform float zfar;\nvoid main()\n{\n   float z = "
    "texture2D(depthBuffer, gl_TexCoord[0].st).r;\n   z = (2.0 * znear) / (zfar + znear - z * (zfar - znear));\n"
    "\tgl_FragColor = vec4(z, z, z, 1.0);\n}\n";
const char* const kSplitFragment =
    "uniform sampler2D colorBuffer;\nuniform sampler2D depthBuffer;\nuniform float znear;\nuniform float zfar;\n"
    "void main()\n{\n   vec2 st = gl_TexCoord[0].st;\n   if (st.s < 0.5)\n   {\n"
    "      gl_FragColor = texture2D(colorBuffer, vec2(st.s * 2.0, st.t));\n   }\n   else\n   {\n"
    "      float z = texture2D(depthBuffer, vec2(st.s * 2.0 - 1.0, st.t)).r;\n"
    "      z = (2.0 * znear) / (zfar + znear - z * (zfar - znear));\n"
    "      gl_FragColor = vec4(z, z, z, 1.0);\n   }\n}\n";

osg::Program* makeProgram(const char* fragment)
{
    auto* program = new osg::Program;
    program->addShader(new osg::Shader(osg::Shader::VERTEX, kVertex));
    program->addShader(new osg::Shader(osg::Shader::FRAGMENT, fragment));
    return program;
}

bool isColourAttachment(osg::Camera::BufferComponent component)
{
    return component == osg::Camera::COLOR_BUFFER ||
           (component >= osg::Camera::COLOR_BUFFER0 && component <= osg::Camera::COLOR_BUFFER15);
}

// A render target with a depth attachment and no colour one can only be shown as depth.
bool rendersDepthOnly(osg::State& state)
{
    osgUtil::RenderStage* stage = quvosg::getFrameBufferRenderStage(state);
    if (!stage || !stage->getFrameBufferObject() || !stage->getCamera())
        return false;
    bool depth = false, colour = false;
    for (const auto& attachment : stage->getCamera()->getBufferAttachmentMap())
    {
        depth = depth || attachment.first == osg::Camera::DEPTH_BUFFER ||
                attachment.first == osg::Camera::PACKED_DEPTH_STENCIL_BUFFER;
        colour = colour || isColourAttachment(attachment.first);
    }
    return depth && !colour;
}

void takePlanes(ProfilerState& p)
{
    const osg::Matrixd& projection =
        p.state->getLastAppliedMode(GL_DEPTH_TEST) ? p.state->getProjectionMatrix() : p.savedProjection;
    double left, right, bottom, top;
    if (!projection.getFrustum(left, right, bottom, top, p.zNear, p.zFar) &&
        !projection.getOrtho(left, right, bottom, top, p.zNear, p.zFar))
    {
        p.zNear = 0.0;
        p.zFar = 1.0;
    }
}

void captureDepth(ProfilerState& p)
{
    p.captured = true;
    profiler_copy_screen_to_texture(p.depthTexture.get());
    takePlanes(p);
    if (p.splitView)
        profiler_copy_screen_to_texture(p.colorTexture.get());
}

void buildStateSet(ProfilerState& p)
{
    osg::StateSet* set = new osg::StateSet;
    set->setTextureAttributeAndModes(0, p.colorTexture.get(), osg::StateAttribute::ON);
    set->setTextureAttributeAndModes(1, p.depthTexture.get(), osg::StateAttribute::ON);
    set->setTextureAttributeAndModes(0, new osg::TexEnv(osg::TexEnv::REPLACE),
                                     osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    for (GLenum mode : {GL_DEPTH_TEST, GL_ALPHA_TEST, GL_LIGHTING, GL_BLEND})
        set->setMode(mode, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    set->addUniform(new osg::Uniform(osg::Uniform::SAMPLER_2D, "colorBuffer"));
    set->getUniform("colorBuffer")->set(0);
    set->addUniform(new osg::Uniform(osg::Uniform::SAMPLER_2D, "depthBuffer"));
    set->getUniform("depthBuffer")->set(1);
    set->setAttributeAndModes(new osg::Viewport, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    p.inspectionStateSet = set;
    p.colorProgram = makeProgram(kColorFragment);
    p.depthProgram = makeProgram(kDepthFragment);
    p.splitProgram = makeProgram(kSplitFragment);
    p.inspectionProjection = new osg::RefMatrixd;
    p.inspectionModelView = new osg::RefMatrixd;
}

void clearViewportArea(ProfilerState& p)
{
    quvosg::applyAttribute(*p.state, p.inspectionViewport.get());
    glScissor(static_cast<GLint>(p.inspectionViewport->x()), static_cast<GLint>(p.inspectionViewport->y()),
              static_cast<GLsizei>(p.inspectionViewport->width()), static_cast<GLsizei>(p.inspectionViewport->height()));
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    p.real.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace

void createInspectionResources(ProfilerState& p)
{
    p.inspectionViewport = new osg::Viewport(0, 0, 1, 1);
    p.colorTexture = new osg::Texture2D;
    p.colorTexture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR);
    p.colorTexture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    p.colorTexture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    p.colorTexture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    p.colorTexture->setInternalFormat(GL_RGBA);
    p.colorTexture->setResizeNonPowerOfTwoHint(false);
    p.depthTexture = new osg::Texture2D;
    p.depthTexture->setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    p.depthTexture->setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    p.depthTexture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    p.depthTexture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    p.depthTexture->setInternalFormat(kDepthComponent24);
    p.depthTexture->setSourceFormat(GL_DEPTH_COMPONENT);
    p.depthTexture->setSourceType(GL_FLOAT);
    p.depthTexture->setResizeNonPowerOfTwoHint(false);
    p.savedProjection.makeIdentity();
}

void clearInspectionArea(ProfilerState& p)
{
    p.passThrough = true;
    clearViewportArea(p);
    p.passThrough = false;
}

void captureSelected(ProfilerState& p, bool force)
{
    if (!p.state)
        return;
    const bool wasPassing = p.passThrough;
    p.passThrough = true;
    GLint framebuffer = 0;
    glGetIntegerv(kFramebufferBinding, &framebuffer);
    if (framebuffer != 0)
    {
        p.captured = true;
        if (!p.depthView && rendersDepthOnly(*p.state))
            p.depthView = true;
        if (p.depthView)
            captureDepth(p);
        else
            profiler_copy_screen_to_texture(p.colorTexture.get());
    }
    else if (p.depthView && (p.captured || force))
        captureDepth(p);
    else if (!p.depthView && p.captured)
        profiler_copy_screen_to_texture(p.colorTexture.get());
    p.selectionJson["call_count"] = Json::UInt64(p.callCount);
    p.passThrough = wasPassing;
}

void drawInspection(ProfilerState& p)
{
    if (!p.depthView && !p.captured)
        return;
    if (p.depthView && !p.captured)
    {
        quvosg::applyAttribute(*p.state, p.inspectionViewport.get());
        captureSelected(p, true);
        if (!p.captured)
            return;
    }
    p.passThrough = true;
    clearViewportArea(p);
    if (!p.inspectionStateSet)
        buildStateSet(p);
    osg::Program* program = p.colorProgram.get();
    double width = p.colorTexture->getTextureWidth();
    double height = p.colorTexture->getTextureHeight();
    if (p.depthView)
    {
        program = p.splitView ? p.splitProgram.get() : p.depthProgram.get();
        width = p.depthTexture->getTextureWidth() * (p.splitView ? 2.0 : 1.0);
        height = p.depthTexture->getTextureHeight();
        osg::StateSet* set = p.inspectionStateSet.get();
        set->getOrCreateUniform("znear", osg::Uniform::FLOAT)->set(static_cast<float>(p.zNear));
        set->getOrCreateUniform("zfar", osg::Uniform::FLOAT)->set(static_cast<float>(p.zFar));
    }
    p.inspectionStateSet->setAttributeAndModes(program, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    if (width > 0.0 && height > 0.0)
    {
        const double scale =
            std::min(p.inspectionViewport->width() / width, p.inspectionViewport->height() / height);
        if (scale < 1.0)
        {
            width = std::round(width * scale);
            height = std::round(height * scale);
        }
        auto* viewport = static_cast<osg::Viewport*>(
            p.inspectionStateSet->getAttribute(osg::StateAttribute::VIEWPORT));
        viewport->setViewport(0, 0, width, height);
        p.inspectionProjection->makeOrtho(0, width, 0, height, -1, 1);
        p.state->applyProjectionMatrix(p.inspectionProjection.get());
        p.state->applyModelViewMatrix(p.inspectionModelView.get());
        p.state->pushStateSet(p.inspectionStateSet.get());
        p.state->apply();
        p.state->applyModelViewAndProjectionUniformsIfRequired();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2d(0, 0);
        glTexCoord2f(1, 0);
        glVertex2d(width, 0);
        glTexCoord2f(1, 1);
        glVertex2d(width, height);
        glTexCoord2f(0, 1);
        glVertex2d(0, height);
        glEnd();
        p.state->popStateSet();
        p.state->apply();
    }
    p.passThrough = false;
    p.captured = p.depthView = p.splitView = false;
}

} // namespace drawcalls

void profiler_copy_screen_to_texture(osg::Texture2D* texture)
{
    drawcalls::ProfilerState& p = drawcalls::profilerState();
    if (!p.state || !texture)
        return;
    for (int pending = 0; pending < 32 && glGetError() != GL_NO_ERROR; ++pending)
    {
    }
    quvosg::copyScreenToTexture(*p.state, texture);
    if (glGetError() != GL_NO_ERROR)
    {
        texture->dirtyTextureObject();
        quvosg::copyScreenToTexture(*p.state, texture);
    }
}

} // namespace quv
