#include "core/QuvOptionActions.h"

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "core/QuvYieldManager.h"
#include "core/Win32Helpers.h"
#include "media/AudioDeviceList.h"
#include "render/QuvViewer.h"
#include "render/producer/RenderSurface.h"

#include <osg/Image>
#include <osg/LightModel>
#include <osg/Notify>
#include <osgDB/FileUtils>
#include <osgDB/ReadFile>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace QuvOptionActions {

namespace {

QuvOptions& options() { return *QuvEngineState::get().options; }

// Reads an on/off option given as an integer that is only applied when it is
// 0 or more; -1 (the default) means "not set".
int optionalSwitch(const char* name) { return options().getInt(name, -1); }

// The main window's surface while the window exists; null otherwise.
Producer::RenderSurface* mainSurface()
{
    QuvViewer* viewer = QuvEngineState::get().viewer.get();
    Producer::RenderSurface* surface = viewer ? viewer->getRenderSurface() : nullptr;
    return surface && surface->isRealized() ? surface : nullptr;
}

// The image scaled to size x size as an icon; false when it cannot be scaled.
bool makeIcon(const osg::Image& image, int size, quv::x11::IconImage& icon)
{
    osg::ref_ptr<osg::Image> scaled = new osg::Image(image, osg::CopyOp::DEEP_COPY_ALL);
    scaled->scaleImage(size, size, 1);
    if (scaled->s() != size || scaled->t() != size || !scaled->data())
        return false;
    icon.width = icon.height = size;
    icon.argb.clear();
    // Images are stored from the bottom row up, icons from the top.
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x)
        {
            const osg::Vec4 c = scaled->getColor(static_cast<unsigned>(x), static_cast<unsigned>(y));
            auto channel = [](float v) {
                return static_cast<std::uint32_t>(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 0.5f);
            };
            icon.argb.push_back(channel(c.a()) << 24 | channel(c.r()) << 16 | channel(c.g()) << 8 | channel(c.b()));
        }
    return true;
}

} // namespace

void runStartupActions(Quv& engine)
{
    textEncoding();
    bidirectionalText();
    engine.updateMonitorOptions();
    maxFrameRate();
}

void runLateStartupActions(Quv&)
{
    lightModel();
    checkGLErrors();
    glFinish();
}

void registerCallbacks(Quv& engine)
{
    auto& map = QuvEngineState::get().optionCallbacks;
    map["quv.text.encoding"] = textEncoding;
    map["quv.text.bidirectional"] = bidirectionalText;
    map["quv.max_frame_rate"] = maxFrameRate;
    map["quv.window.icon"] = windowIcon;
    map["quv.window.visible"] = windowVisible;
    map["quv.specularTexture"] = lightModel;
    map["quv.lightModel.localViewer"] = lightModel;
    map["quv.lightModel.twoSided"] = lightModel;
    map["quv.lightModel.ambient"] = lightModel;
    map["quv.glFinish"] = glFinish;
    map["quv.check_gl_errors"] = checkGLErrors;
    map["quv.dwm_composition"] = desktopComposition;
    map["quv.audio.update_devices"] = audioDevices;
    (void)engine;
}

void textEncoding()
{
    int value = options().getInt("quv.text.encoding", 0);
    if (value == 1 || value == 2)
    {
        QuvGlobalState::get().textEncoding = value;
        return;
    }
    auto text = options().find("quv.text.encoding");
    if (!text)
        return;
    if (*text == "ASCII")
        QuvGlobalState::get().textEncoding = 1;
    else if (*text == "UTF8")
        QuvGlobalState::get().textEncoding = 2;
}

void bidirectionalText()
{
    QuvGlobalState::get().bidirectionalText = options().getInt("quv.text.bidirectional", 1) != 0;
}

void maxFrameRate()
{
    double rate = options().getDouble("quv.max_frame_rate", 0.0);
    QuvEngineState::get().framePeriod = rate > 0.0 ? 1.0 / rate : 0.0;
}

void windowIcon()
{
    auto file = options().find("quv.window.icon");
    Producer::RenderSurface* surface = mainSurface();
    if (!file || !surface)
        return;
    std::string path = osgDB::findDataFile(*file);
    if (path.empty())
        path = *file;
    // Only the file is read unlocked for other script threads.
    osg::ref_ptr<osg::Image> image;
    {
        QuvYieldScope yield;
        image = osgDB::readImageFile(path);
    }
    if (!image || mainSurface() != surface)
        return;
    std::vector<quv::x11::IconImage> icons;
    for (int size : {16, 32})
    {
        quv::x11::IconImage icon;
        if (!makeIcon(*image, size, icon))
            continue;
        icons.push_back(std::move(icon));
        QuvGlobalState::get().addCapturedResource(path);
    }
    surface->setIcons(icons);
}

void windowVisible()
{
    QuvViewer* viewer = QuvEngineState::get().viewer.get();
    if (Producer::RenderSurface* surface = viewer ? viewer->getRenderSurface() : nullptr)
        surface->setVisible(options().getInt("quv.window.visible", 1) != 0);
}

void lightModel()
{
    QuvViewer* viewer = QuvEngineState::get().viewer.get();
    if (!viewer)
        return;
    osg::StateSet* stateSet = viewer->getGlobalStateSet();
    osg::ref_ptr<osg::LightModel> model =
        dynamic_cast<osg::LightModel*>(stateSet->getAttribute(osg::StateAttribute::LIGHTMODEL));
    auto modelToChange = [&model]() -> osg::LightModel& {
        if (!model)
            model = new osg::LightModel;
        return *model;
    };

    // Each switch is applied only when set (0 or more); turning it on is logged.
    auto applySwitch = [&](const char* name, const char* enabledLine, auto&& apply) {
        int value = optionalSwitch(name);
        if (value < 0)
            return;
        apply(modelToChange(), value != 0);
        if (value)
            osg::notify(osg::INFO) << enabledLine << std::endl;
    };
    applySwitch("quv.specularTexture", "** INFO: Specular texture light model enabled",
                [](osg::LightModel& m, bool on) {
                    m.setColorControl(on ? osg::LightModel::SEPARATE_SPECULAR_COLOR : osg::LightModel::SINGLE_COLOR);
                });
    applySwitch("quv.lightModel.localViewer", "** INFO: Local viewer light model enabled",
                [](osg::LightModel& m, bool on) { m.setLocalViewer(on); });
    applySwitch("quv.lightModel.twoSided", "** INFO: Two sided light model enabled",
                [](osg::LightModel& m, bool on) { m.setTwoSided(on); });
    float ambient[3];
    if (options().getFloats("quv.lightModel.ambient", ambient, 3))
    {
        modelToChange().setAmbientIntensity(osg::Vec4(ambient[0], ambient[1], ambient[2], 1.0f));
        osg::notify(osg::INFO) << "** INFO: Ambient light model set to " << ambient[0] << ", " << ambient[1]
                               << ", " << ambient[2] << std::endl;
    }
    if (model)
        stateSet->setAttributeAndModes(model.get());
}

void glFinish() { QuvEngineState::get().glFinish = options().getInt("quv.glFinish", 0) != 0; }

void checkGLErrors()
{
    QuvViewer* viewer = QuvEngineState::get().viewer.get();
    if (!viewer)
        return;
    switch (options().getInt("quv.check_gl_errors", 0))
    {
    case 0: viewer->getState()->setCheckForGLErrors(osg::State::NEVER_CHECK_GL_ERRORS); break;
    case 1: viewer->getState()->setCheckForGLErrors(osg::State::ONCE_PER_ATTRIBUTE); break;
    default: break;
    }
}

void desktopComposition()
{
    if (options().find("quv.dwm_composition"))
        quv::setDesktopComposition(options().getInt("quv.dwm_composition", 1) != 0);
}

void audioDevices() { AudioDeviceList::get().publishOptions(); }

} // namespace QuvOptionActions
