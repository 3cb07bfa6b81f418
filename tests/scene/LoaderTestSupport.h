#pragma once
// Fixtures of the model loading tests: data files beside the sources, models
// written on the fly, and the sizes the facade reports for a node.

#include "core/Quv.h"
#include "scene/LoaderUtils.h"
#include "tests/scene/plugins/BoxGeode.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Group>
#include <osg/LightSource>
#include <osg/NodeVisitor>
#include <osgDB/WriteFile>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quvtest {

// A file of tests/scene/data, by its absolute path: the tests change their
// working folder, and a compiler cache may hand the compiler relative paths.
inline std::string dataFile(const std::string& name)
{
    return std::string(QUV_TEST_SOURCE_DIR) + "/scene/data/" + name;
}

// The bytes of a file; empty when it cannot be read.
inline std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A model "box" 1 wide (x), 2 deep (y) and 3 high (z, the file's up).
inline osg::ref_ptr<osg::Group> zUpBox()
{
    osg::ref_ptr<osg::Group> root = new osg::Group;
    root->setName("box");
    root->addChild(boxGeode("box-geode", osg::Vec3(0, 0, 0), osg::Vec3(1, 2, 3)));
    return root;
}

// A model with a light source "lamp" (with a light) beside a box.
inline osg::ref_ptr<osg::Group> lampModel()
{
    osg::ref_ptr<osg::Group> root = zUpBox();
    osg::ref_ptr<osg::LightSource> lamp = new osg::LightSource;
    lamp->setName("lamp");
    lamp->setLight(new osg::Light(5));
    lamp->addChild(boxGeode("bulb", osg::Vec3(0, 0, 0), osg::Vec3(0.1f, 0.1f, 0.1f)));
    root->addChild(lamp.get());
    return root;
}

// Writes the node to the path; fails the test when it cannot.
inline void writeModel(const osg::Node& node, const std::string& path)
{
    ASSERT_TRUE(osgDB::writeNodeFile(node, path)) << path;
}

// The node's box sizes (x, y, z) in its parent frame, as the facade reports them.
inline std::array<float, 3> boxSizes(Quv& engine, int id)
{
    float out[6] = {};
    engine.Node_GetBoundingBox(id, out, 0, nullptr, -1);
    return {out[0], out[1], out[2]};
}

// The number of nodes below (and including) the root with that name.
inline int countNamed(osg::Node* root, const std::string& name)
{
    struct Counter : osg::NodeVisitor
    {
        explicit Counter(const std::string& n) : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN), wanted(n) {}
        void apply(osg::Node& node) override
        {
            count += node.getName() == wanted ? 1 : 0;
            traverse(node);
        }
        std::string wanted;
        int count = 0;
    } counter(name);
    if (root)
        root->accept(counter);
    return counter.count;
}

// A load handler that records each call with its thread and forwards it to
// the handler it replaced.
class RecordingLoadHandler : public LoaderUtils::LoadHandler
{
public:
    explicit RecordingLoadHandler(LoaderUtils::LoadHandler* next) : _next(next) {}

    void lightSourceLoaded(osg::LightSource* lightSource) override
    {
        record("light " + lightSource->getName());
        if (_next)
            _next->lightSourceLoaded(lightSource);
    }
    void applySceneSettings(osg::Node* root, const LoaderUtils::SceneSettings& settings) override
    {
        record("settings");
        if (_next)
            _next->applySceneSettings(root, settings);
    }
    void effectComposerLoaded() override
    {
        record("composer");
        if (_next)
            _next->effectComposerLoaded();
    }

    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _calls;
    }
    std::vector<std::thread::id> threads() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _threads;
    }

private:
    void record(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _calls.push_back(call);
        _threads.push_back(std::this_thread::get_id());
    }

    osg::ref_ptr<LoaderUtils::LoadHandler> _next;
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
    std::vector<std::thread::id> _threads;
};

// Installs a recording handler in front of the engine's for its lifetime.
class LoadHandlerScope
{
public:
    LoadHandlerScope() : _previous(LoaderUtils::getLoadHandler())
    {
        handler = new RecordingLoadHandler(_previous.get());
        LoaderUtils::setLoadHandler(handler.get());
    }
    ~LoadHandlerScope() { LoaderUtils::setLoadHandler(_previous.get()); }
    LoadHandlerScope(const LoadHandlerScope&) = delete;
    LoadHandlerScope& operator=(const LoadHandlerScope&) = delete;

    osg::ref_ptr<RecordingLoadHandler> handler;

private:
    osg::ref_ptr<LoaderUtils::LoadHandler> _previous;
};

} // namespace quvtest
