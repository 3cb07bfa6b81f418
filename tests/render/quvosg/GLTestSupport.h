#pragma once
// A GL context for drawing tests: the helper window's compatibility context,
// mapped so that its pixels can be read back, and an osg::State with a fresh
// context id, as the viewer holds them. Tests skip without an X display.

#include "core/QuvTempGLWindow.h"
#include "platform/x11/X11Display.h"
#include "render/quvosg/GlobalAttributesCullCallback.h"
#include "render/quvosg/SceneView.h"

#include <osg/FrameStamp>
#include <osg/GLExtensions>
#include <osg/GLObjects>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/GraphicsContext>
#include <osg/Program>
#include <osg/State>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quvtest {

class GLContextFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!quv::x11::display())
            GTEST_SKIP() << "no X display";
        window = std::make_unique<QuvTempGLWindow>();
        ASSERT_TRUE(window->hasContext());
        ASSERT_TRUE(window->map());
        contextID = osg::GraphicsContext::createNewContextID();
        state = new osg::State;
        state->setContextID(contextID);
        state->initializeExtensionProcs();
        // The GL loader answers every name with an entry point, so the library
        // takes the NV coverage call for offered and uses it for every
        // multisampled render buffer; Mesa ignores it and the buffer gets no
        // storage. Without the extension the plain multisample call is used.
        osg::GLExtensions* extensions = osg::GLExtensions::Get(contextID, true);
        if (!osg::isGLExtensionSupported(contextID, "GL_NV_framebuffer_multisample_coverage"))
            extensions->glRenderbufferStorageMultisampleCoverageNV = nullptr;
    }

    void TearDown() override
    {
        if (!window)
            return;
        releaseScene();
        state = nullptr;
        osg::deleteAllGLObjects(contextID);
        osg::discardAllGLObjects(contextID);
        osg::GraphicsContext::decrementContextIDUsageCount(contextID);
        window.reset();
    }

    // Lets go of everything that holds GL objects, while the context is current.
    virtual void releaseScene() {}

    // The RGBA bytes at a pixel of the back buffer.
    osg::Vec4ub readPixel(int x, int y)
    {
        osg::Vec4ub pixel;
        glFinish();
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.ptr());
        return pixel;
    }

    std::unique_ptr<QuvTempGLWindow> window;
    unsigned int contextID = 0;
    osg::ref_ptr<osg::State> state;
};

// The bytes of a pixel, each within 1 of the expected value.
inline void expectColour(const osg::Vec4ub& actual, int r, int g, int b)
{
    EXPECT_NEAR(actual.r(), r, 1);
    EXPECT_NEAR(actual.g(), g, 1);
    EXPECT_NEAR(actual.b(), b, 1);
}

// A quvosg::SceneView drawing a 64 x 48 viewport of the window, with the
// main-camera uniforms on its root, no culling and no near/far computation.
class SceneViewDrawFixture : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        root = new osg::Group;
        root->setCullCallback(new quvosg::GlobalAttributesCullCallback(3));
        view = new quvosg::SceneView;
        view->setState(state.get());
        view->setFrameStamp(frameStamp.get());
        view->setViewport(0, 0, 64, 48);
        view->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
        view->setCullingMode(osg::CullSettings::NO_CULLING);
        view->setSceneData(root.get());
    }

    void releaseScene() override
    {
        if (view)
            view->releaseAllGLObjects();
        view = nullptr;
        root = nullptr;
    }

    void drawFrame()
    {
        frameStamp->setFrameNumber(frameStamp->getFrameNumber() + 1);
        view->cull();
        view->draw();
    }

    osg::ref_ptr<osg::FrameStamp> frameStamp = new osg::FrameStamp;
    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<quvosg::SceneView> view;
};

// A quad over the NDC rectangle, drawn with a fragment shader body; its
// vertices skip every matrix, so the drawable is never culled away.
inline osg::Geode* makeShadedQuad(float left, float bottom, float right, float top, const std::string& fragment,
                                  float depth = 0.0f)
{
    osg::ref_ptr<osg::Geometry> quad = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3(left, bottom, depth));
    vertices->push_back(osg::Vec3(right, bottom, depth));
    vertices->push_back(osg::Vec3(right, top, depth));
    vertices->push_back(osg::Vec3(left, top, depth));
    quad->setVertexArray(vertices.get());
    quad->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    quad->setCullingActive(false);
    osg::ref_ptr<osg::Program> program = new osg::Program;
    program->addShader(new osg::Shader(osg::Shader::VERTEX, "void main() { gl_Position = vec4(gl_Vertex.xyz, 1.0); }"));
    program->addShader(new osg::Shader(osg::Shader::FRAGMENT, fragment));
    quad->getOrCreateStateSet()->setAttributeAndModes(program.get());
    osg::Geode* geode = new osg::Geode;
    geode->setCullingActive(false);
    geode->addDrawable(quad.get());
    return geode;
}

} // namespace quvtest
