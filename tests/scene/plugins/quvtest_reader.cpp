// A reader plug-in of ".quvtest" models for the loader tests. A file holds one
// line: a node name. A name beginning with "latch" makes the read wait until
// the test releases it (quvtest_reader_release), so that a test can act while
// a read is in progress; quvtest_reader_waiting tells how many reads wait.

#include <osg/Geode>
#include <osg/Geometry>
#include <osgDB/FileNameUtils>
#include <osgDB/FileUtils>
#include <osgDB/ReaderWriter>
#include <osgDB/Registry>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;
std::condition_variable g_changed;
int g_waiting = 0;
bool g_released = false;

void waitForRelease()
{
    std::unique_lock<std::mutex> lock(g_mutex);
    ++g_waiting;
    g_changed.notify_all();
    g_changed.wait(lock, [] { return g_released; });
    --g_waiting;
}

osg::Node* namedTriangle(const std::string& name)
{
    auto* vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3(0, 0, 0));
    vertices->push_back(osg::Vec3(1, 0, 0));
    vertices->push_back(osg::Vec3(1, 2, 3));
    auto* geometry = new osg::Geometry;
    geometry->setVertexArray(vertices);
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, 3));
    auto* geode = new osg::Geode;
    geode->setName(name);
    geode->addDrawable(geometry);
    return geode;
}

class ReaderWriterQuvTest : public osgDB::ReaderWriter
{
public:
    ReaderWriterQuvTest() { supportsExtension("quvtest", "Loader test models"); }
    const char* className() const override { return "Loader test reader"; }

    ReadResult readNode(const std::string& file, const osgDB::Options* options) const override
    {
        if (!acceptsExtension(osgDB::getLowerCaseFileExtension(file)))
            return ReadResult::FILE_NOT_HANDLED;
        const std::string path = osgDB::findDataFile(file, options);
        if (path.empty())
            return ReadResult::FILE_NOT_FOUND;
        std::ifstream in(path);
        std::string name;
        std::getline(in, name);
        if (name.compare(0, 5, "latch") == 0)
            waitForRelease();
        return namedTriangle(name);
    }
};

} // namespace

extern "C" int quvtest_reader_waiting()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_waiting;
}

extern "C" void quvtest_reader_release()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_released = true;
    g_changed.notify_all();
}

REGISTER_OSGPLUGIN(quvtest, ReaderWriterQuvTest)
