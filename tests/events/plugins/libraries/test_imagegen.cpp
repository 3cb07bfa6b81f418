// An image-generator plug-in for the tests: a 4x4 texture whose colour goes
// round red, green, blue, one step per update, and a data block of 2 floats
// (the update count, the last command). Settings from the environment:
// QUV_TEST_IMAGEGEN_FAIL (1: the initialisation fails), QUV_TEST_IMAGEGEN_COUNT
// (the data count, default 2). TEST_IMAGEGEN_NO_<ENTRY> leaves an entry out.

#include "events/plugins/QuvImageGenRecord.h"
#include "tests/events/plugins/libraries/PluginLog.h"

#include <osg/Image>
#include <osg/Texture2D>

#include <cstring>

namespace {

void paint(osg::Texture2D& texture, int step)
{
    osg::Image* image = texture.getImage();
    const unsigned char colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const unsigned char* colour = colours[step % 3];
    for (int i = 0; i < 16; ++i)
        std::memcpy(image->data() + 3 * i, colour, 3);
    image->dirty();
}

} // namespace

extern "C" {

#ifndef TEST_IMAGEGEN_NO_INIT
__attribute__((visibility("default"))) void InitImageGen(QuvImageGenRecord* record)
{
    pluginLog("InitImageGen %s command=%d text=%s p=%g", record->name, record->command, record->text,
              record->params[0]);
    if (pluginSetting("QUV_TEST_IMAGEGEN_FAIL", 0) != 0)
        return;
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(4, 4, 1, GL_RGB, GL_UNSIGNED_BYTE);
    auto* texture = new osg::Texture2D(image.get());
    texture->setResizeNonPowerOfTwoHint(false);
    paint(*texture, 0);
    texture->ref();
    record->texture = texture;
    std::strcpy(record->description, "Test image generator");
    record->count = pluginSetting("QUV_TEST_IMAGEGEN_COUNT", 2);
    record->status = 1;
}
#endif

#ifndef TEST_IMAGEGEN_NO_UPDATE
__attribute__((visibility("default"))) void UpdateImageGen(QuvImageGenRecord* record)
{
    pluginLog("UpdateImageGen %p", static_cast<void*>(record));
    static int steps = 0;
    ++steps;
    paint(*static_cast<osg::Texture2D*>(record->texture), steps);
    if (record->count > 0)
        record->data[0] += 1.0f;
}
#endif

#ifndef TEST_IMAGEGEN_NO_COMMAND
__attribute__((visibility("default"))) void CommandImageGen(QuvImageGenRecord* record)
{
    pluginLog("CommandImageGen command=%d text=%s", record->command, record->text);
    if (record->count > 1)
        record->data[1] = static_cast<float>(record->command);
}
#endif

#ifndef TEST_IMAGEGEN_NO_CLOSE
__attribute__((visibility("default"))) void CloseImageGen(QuvImageGenRecord* record)
{
    pluginLog("CloseImageGen %p", static_cast<void*>(record));
}
#endif

} // extern "C"
