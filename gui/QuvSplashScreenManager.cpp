#include "gui/QuvSplashScreenManager.h"

#include "core/QuvEngineState.h"
#include "core/QuvGlobalState.h"
#include "gui/QuvDefaultSplash.h"
#include "platform/StringUtils.h"
#include "render/QuvViewer.h"
#include "render/producer/RenderSurface.h"
#include "scene/LoaderUtils.h"
#include "scene/PluginLibraries.h"

#include <osg/Depth>
#include <osg/Notify>
#include <osg/RenderInfo>
#include <osg/TexEnv>
#include <osg/Texture2D>
#include <osg/Viewport>
#include <osgDB/DynamicLibrary>

namespace {

void logError(const std::string& text) { osg::notify(osg::FATAL) << text << std::endl; }

// The extension after the last dot, lower case; empty without one.
std::string lowerExtension(const std::string& file)
{
    const std::size_t dot = file.find_last_of('.');
    const std::size_t slash = file.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return quv::toLower(file.substr(dot + 1));
}

} // namespace

QuvSplashScreenManager::QuvSplashScreenManager() = default;

QuvSplashScreenManager::~QuvSplashScreenManager()
{
    endSplash();
    dropImage();
    _splash = nullptr;
    _library = nullptr;
    _viewer = nullptr;
}

// ---- Status lines -------------------------------------------------------------------

void QuvSplashScreenManager::tellSplash()
{
    if (_splash && _nesting == 0)
        _splash->setStatus(_lines);
}

void QuvSplashScreenManager::setStatus(const std::string& text)
{
    _lines.back() = text;
    tellSplash();
}

void QuvSplashScreenManager::pushStatus(const std::string& text)
{
    _lines.back() = text;
    _lines.emplace_back();
    tellSplash();
}

void QuvSplashScreenManager::popStatus(const std::string& text)
{
    if (_lines.size() <= 1)
        return;
    _lines.pop_back();
    setStatus(text);
}

void QuvSplashScreenManager::beginStatusBlock(const std::string& text)
{
    if (_nesting++ != 0)
        return;
    _blockLines = _lines;
    _blockLines.back() = text;
    if (_splash)
        _splash->setStatus(_blockLines);
}

void QuvSplashScreenManager::endStatusBlock(const std::string& text)
{
    if (_nesting == 0 || --_nesting != 0)
        return;
    _blockLines.clear();
    setStatus(text);
}

// ---- Splash objects ------------------------------------------------------------------

bool QuvSplashScreenManager::setSplash(quv::Referenced* object)
{
    osg::ref_ptr<quv::Referenced> held = object; // a refused object nobody holds goes with it
    auto* splash = dynamic_cast<QuvSplash*>(object);
    if (!splash)
        return false;
    endSplash();
    dropImage();
    _splash = splash;
    startSplash();
    _splash->setStatus(_nesting > 0 ? _blockLines : _lines);
    return true;
}

void QuvSplashScreenManager::startSplash()
{
    const quv::win::HWND window = _viewer ? _viewer->getRenderSurface()->getWindow() : 0;
    if (!_splash || !window)
        return;
    quv::Data startRecord;
    startRecord.setValue("window", window);
    _splash->start(startRecord);
    __atomic_store_n(&_running, 1, __ATOMIC_SEQ_CST);
    osg::ref_ptr<QuvSplash> splash = _splash;
    int* running = &_running;
    _thread = std::thread([splash, window, running] {
        quv::Data runRecord;
        runRecord.setValue("window", window);
        runRecord.setValue("run", running);
        splash->run(runRecord);
    });
}

void QuvSplashScreenManager::endSplash()
{
    if (!_thread.joinable())
        return;
    __atomic_store_n(&_running, 0, __ATOMIC_SEQ_CST);
    _splash->stop(quv::Data());
    _thread.join();
    _splash = nullptr;
    _library = nullptr;
}

bool QuvSplashScreenManager::loadSplashPlugin(const std::string& name)
{
    osg::ref_ptr<osgDB::DynamicLibrary> library = loadLibrary(name);
    return installSplashPlugin(name, library.get());
}

osg::ref_ptr<osgDB::DynamicLibrary> QuvSplashScreenManager::loadLibrary(const std::string& library)
{
    return loadPluginLibrary(library.c_str());
}

bool QuvSplashScreenManager::installSplashPlugin(const std::string& name, osgDB::DynamicLibrary* library)
{
    if (!library)
        return false;
    auto create = reinterpret_cast<CreateQuvaneSplashFunction>(library->getProcAddress("CreateQuvaneSplash"));
    if (!create)
    {
        logError("** ERROR: CreateQuvaneSplash() not defined for " + name);
        return false;
    }
    quv::Referenced* made = create();
    if (!made)
    {
        logError("** ERROR: Failed to create splash: " + name);
        return false;
    }
    if (!setSplash(made))
        return false;
    _library = library;
    QuvGlobalState::get().addCapturedLibrary(name);
    return true;
}

// ---- Image splash -----------------------------------------------------------------

bool QuvSplashScreenManager::namesPlugin(const std::string& file)
{
    const std::string extension = lowerExtension(file);
    return extension == "dll" || extension == "so";
}

osg::ref_ptr<osg::Image> QuvSplashScreenManager::readImage(const std::string& file)
{
    osg::ref_ptr<osg::Image> image = LoaderUtils::readImageFile(file.c_str(), nullptr).takeImage();
    if (!image)
        logError("** ERROR: Failed to load splash screen image: '" + file + "'");
    return image;
}

bool QuvSplashScreenManager::showImage(const std::string& file)
{
    if (namesPlugin(file))
        return loadSplashPlugin(file);
    osg::ref_ptr<osg::Image> image = readImage(file);
    return showImage(image.get());
}

bool QuvSplashScreenManager::showImage(osg::Image* image)
{
    if (!image)
        return false;
    makeImageDrawable();
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image);
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    texture->setResizeNonPowerOfTwoHint(false);
    _image->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture.get(), osg::StateAttribute::ON);
    endSplash();
    drawImage();
    return true;
}

void QuvSplashScreenManager::makeImageDrawable()
{
    if (_image)
        return;
    _image = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> corners = new osg::Vec3Array;
    corners->push_back({-100.0f, 100.0f, 0.0f});
    corners->push_back({-100.0f, -100.0f, 0.0f});
    corners->push_back({100.0f, -100.0f, 0.0f});
    corners->push_back({100.0f, 100.0f, 0.0f});
    osg::ref_ptr<osg::Vec2Array> coordinates = new osg::Vec2Array;
    coordinates->push_back({0.0f, 1.0f});
    coordinates->push_back({0.0f, 0.0f});
    coordinates->push_back({1.0f, 0.0f});
    coordinates->push_back({1.0f, 1.0f});
    _image->setVertexArray(corners.get());
    _image->setTexCoordArray(0, coordinates.get());
    _image->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    _image->setUseDisplayList(false);
    osg::StateSet* state = _image->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    state->setTextureAttribute(0, new osg::TexEnv(osg::TexEnv::REPLACE));
}

void QuvSplashScreenManager::drawImage()
{
    if (!_image || !_viewer || !_viewer->isRealized())
        return;
    Producer::RenderSurface* surface = _viewer->getRenderSurface();
    osg::State* state = _viewer->getState();
    if (!state)
        return;
    int width = 0, height = 0;
    surface->getWindowSize(width, height);
    osg::StateSet* stateSet = _image->getOrCreateStateSet();
    stateSet->setAttribute(new osg::Viewport(0, 0, width, height));
    state->applyProjectionMatrix(new osg::RefMatrix(osg::Matrix::ortho2D(-100.0, 100.0, -100.0, 100.0)));
    state->applyModelViewMatrix(new osg::RefMatrix(osg::Matrix::identity()));
    state->pushStateSet(stateSet);
    state->apply();
    osg::RenderInfo info(state, nullptr);
    _image->draw(info);
    state->popStateSet();
    state->apply();
    surface->swapBuffers();
}

void QuvSplashScreenManager::attachWindow(QuvViewer* viewer)
{
    _viewer = viewer;
    if (_image)
    {
        drawImage();
        return;
    }
    if (!_splash)
        _splash = new QuvDefaultSplash;
    setSplash(_splash.get());
}

void clearSplashStatus()
{
    if (QuvSplashScreenManager* splash = QuvEngineState::get().splashManager.get())
        splash->setStatus("");
}
