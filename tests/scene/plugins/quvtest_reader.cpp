// A reader plug-in of ".quvtest" models and images for the loader tests. A
// file holds one line: a node name (an image is 2 by 2 pixels, whatever the
// line). A line beginning with "latch" makes the read wait until the test
// releases it (quvtest_reader_release), so that a test can act while a read
// is in progress; quvtest_reader_waiting tells how many reads wait, and
// quvtest_reader_arm makes later latched reads wait again.

#include "BoxGeode.h"

#include <osg/Image>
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

class ReaderWriterQuvTest : public osgDB::ReaderWriter
{
public:
    ReaderWriterQuvTest() { supportsExtension("quvtest", "Loader test models"); }
    const char* className() const override { return "Loader test reader"; }

    ReadResult readNode(const std::string& file, const osgDB::Options* options) const override
    {
        if (!acceptsExtension(osgDB::getLowerCaseFileExtension(file)))
            return ReadResult::FILE_NOT_HANDLED;
        std::string name;
        if (!readLine(file, options, name))
            return ReadResult::FILE_NOT_FOUND;
        return quvtest::boxGeode(name, osg::Vec3(0, 0, 0), osg::Vec3(1, 2, 3));
    }

    ReadResult readImage(const std::string& file, const osgDB::Options* options) const override
    {
        if (!acceptsExtension(osgDB::getLowerCaseFileExtension(file)))
            return ReadResult::FILE_NOT_HANDLED;
        std::string line;
        if (!readLine(file, options, line))
            return ReadResult::FILE_NOT_FOUND;
        auto* image = new osg::Image;
        image->allocateImage(2, 2, 1, GL_RGBA, GL_UNSIGNED_BYTE);
        return image;
    }

private:
    // The file's first line, after the latch when it asks for one; false when
    // the file is not found.
    static bool readLine(const std::string& file, const osgDB::Options* options, std::string& line)
    {
        const std::string path = osgDB::findDataFile(file, options);
        if (path.empty())
            return false;
        std::ifstream in(path);
        std::getline(in, line);
        if (line.compare(0, 5, "latch") == 0)
            waitForRelease();
        return true;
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

extern "C" void quvtest_reader_arm()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_released = false;
}

REGISTER_OSGPLUGIN(quvtest, ReaderWriterQuvTest)
