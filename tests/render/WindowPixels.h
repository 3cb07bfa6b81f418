#pragma once
// Helpers of the window drawing tests: flat-coloured test models whose colour
// is exact (no lighting, one overall colour), placing them through the
// facade, and reading the back buffer while the frame is complete.

#include "core/EventHandler.h"
#include "core/EventIds.h"
#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "effects/textures/QuvTexture.h"
#include "events/QuvEventManager.h"
#include "scene/QuvChild.h"
#include "tests/support/Colours.h"

#include <osg/GL>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/NodeCallback>
#include <osg/Texture>

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace quvtest {

// A quad (two triangles) from (x0, y0) to (x1, y1) at depth z, in the
// model's own coordinates, with lighting off and one overall colour.
inline osg::Geode* flatQuad(float x0, float y0, float x1, float y1, float z, const osg::Vec4& colour)
{
    auto* vertices = new osg::Vec3Array;
    for (const auto& v : {osg::Vec3(x0, y0, z), osg::Vec3(x1, y0, z), osg::Vec3(x1, y1, z), osg::Vec3(x0, y0, z),
                          osg::Vec3(x1, y1, z), osg::Vec3(x0, y1, z)})
        vertices->push_back(v);
    auto* colours = new osg::Vec4Array;
    colours->push_back(colour);
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->setColorArray(colours, osg::Array::BIND_OVERALL);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 6));
    auto* geode = new osg::Geode;
    geode->addDrawable(geometry);
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    return geode;
}

// A quad from (x0, y0) to (x1, y1) in the model's own coordinates showing
// the whole texture, lighting off.
inline osg::Geode* texturedQuad(osg::Texture* texture, float x0, float y0, float x1, float y1)
{
    osg::Geode* geode = flatQuad(x0, y0, x1, y1, 0, osg::Vec4(1, 1, 1, 1));
    auto* geometry = geode->getDrawable(0)->asGeometry();
    auto* coordinates = new osg::Vec2Array;
    for (const auto& c : {osg::Vec2(0, 0), osg::Vec2(1, 0), osg::Vec2(1, 1), osg::Vec2(0, 0), osg::Vec2(1, 1),
                          osg::Vec2(0, 1)})
        coordinates->push_back(c);
    geometry->setTexCoordArray(0, coordinates);
    geode->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture);
    return geode;
}

// The same from (0, 0) to (width, height): laid over a window's overlay it
// maps the texture onto the window.
inline osg::Geode* texturedQuad(osg::Texture* texture, float width, float height)
{
    return texturedQuad(texture, 0, 0, width, height);
}

// The height of the views' eye: (0, 1.82, 0), looking along -z of the scene graph.
inline constexpr float kEyeHeight = 1.82f;

// A quad centred on the view axis at a distance in front of the eye, of half-size h.
inline osg::Geode* quadAhead(float h, const osg::Vec4& colour, float distance = 5.0f)
{
    return flatQuad(-h, kEyeHeight - h, h, kEyeHeight + h, -distance, colour);
}

// Enters a node whose model is `model` at the placement target; its id.
inline int addModel(Quv& engine, osg::Node* model, int index, int parent)
{
    osg::ref_ptr<QuvChild> node = new QuvChild;
    node->setModel(model);
    return engine.AddNode(node.get(), index, parent);
}

// Enters an engine texture around the scene-graph texture in the current
// context's texture table; its id.
inline int addTexture(osg::Texture* texture)
{
    osg::ref_ptr<QuvTexture> handle = new QuvTexture;
    handle->SetTexture(texture);
    return QuvEngineState::get().context().textures.addObject(handle.get());
}

// Counts the traversals (as an update or a cull callback) that reach the node it is set on.
class CountingUpdate : public osg::NodeCallback
{
public:
    void operator()(osg::Node* node, osg::NodeVisitor* visitor) override
    {
        ++count;
        traverse(node, visitor);
    }
    int count = 0;
};

// The colours at the window points, read from the back buffer of the current context.
inline std::vector<RGB> readBackBuffer(const std::vector<std::pair<int, int>>& points)
{
    std::vector<RGB> pixels;
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (const auto& point : points)
    {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(point.first, point.second, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        pixels.push_back(RGB{rgba[0], rgba[1], rgba[2]});
    }
    return pixels;
}

// Reads pixels of the back buffer when it hears PRE_SWAP_EVENT: the context
// is current there and the frame complete, while after the swap the back
// buffer is undefined.
class PixelReader : public quv::EventHandler
{
public:
    explicit PixelReader(std::vector<std::pair<int, int>> points) : _points(std::move(points)) {}

    void handleWindowMessage(quv::WindowMessage&) override {}
    void handleEvent(const quv::Event&) override { pixels = readBackBuffer(_points); }

    // Registers the reader for the engine's frames.
    void listen() { QuvEventManager::get().addHandler(PRE_SWAP_EVENT, this, 0); }
    void stop() { QuvEventManager::get().removeHandler(this); }

    std::vector<RGB> pixels;

private:
    std::vector<std::pair<int, int>> _points;
};

// Runs frames of the engine and answers what a PixelReader saw in each.
class FrameReading
{
public:
    ~FrameReading() { stop(); }

    // Runs one frame and answers the colours at the points.
    std::vector<RGB> operator()(Quv& engine, std::vector<std::pair<int, int>> points)
    {
        stop();
        _reader = new PixelReader(std::move(points));
        _reader->listen();
        engine.BeginFrame();
        engine.Update();
        engine.Draw();
        return _reader->pixels;
    }

    void stop()
    {
        if (_reader)
            _reader->stop();
    }

private:
    osg::ref_ptr<PixelReader> _reader;
};

// Whether each channel reads as expected (each 0 or 255) within +-2.
inline ::testing::AssertionResult sameColour(const RGB& expected, const RGB& actual)
{
    for (int i = 0; i < 3; ++i)
        if (actual[i] < expected[i] - 2 || actual[i] > expected[i] + 2)
            return ::testing::AssertionFailure() << "read (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                                 << "), expected (" << expected[0] << ", " << expected[1] << ", "
                                                 << expected[2] << ")";
    return ::testing::AssertionSuccess();
}

} // namespace quvtest
