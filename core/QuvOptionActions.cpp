#include "core/QuvOptionActions.h"

#include "core/Quv.h"
#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "core/QuvOptions.h"
#include "render/QuvViewer.h"

#include <osg/LightModel>
#include <osg/Notify>

namespace QuvOptionActions {

namespace {

QuvOptions& options() { return *QuvEngineState::get().options; }

// Reads an on/off option given as an integer that is only applied when it is
// 0 or more; -1 (the default) means "not set".
int optionalSwitch(const char* name) { return options().getInt(name, -1); }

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

// Stand-in: the main window does not exist yet, so there is nothing to give an icon.
void windowIcon() {}

// Stand-in: the render surface has no native window to show or hide yet.
void windowVisible() {}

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

// Stand-in: switching desktop composition belongs to the platform helpers, not built yet.
void desktopComposition() {}

// Stand-in: the audio device list is not built yet.
void audioDevices() {}

} // namespace QuvOptionActions
