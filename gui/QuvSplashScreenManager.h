#pragma once
// QuvSplashScreenManager: the splash screen from engine start until the render
// loop begins, and the nested status lines the log feeds it.
//
// The splash is an image drawn with OpenGL over the whole window, or a splash
// object (QuvSplash: the default splash, a script's or a plug-in library's),
// started on the main window once it exists and run on a thread of its own.
// The status lines are never empty; while a status block is open the splash
// keeps showing the block's lines and the current lines change unseen.
//
// Main thread only; the splash thread sees nothing but the running flag.

#include "core/Referenced.h"
#include "gui/QuvSplash.h"

#include <osg/Geometry>
#include <osg/Image>
#include <osg/ref_ptr>

#include <string>
#include <thread>
#include <vector>

class QuvViewer;

namespace osgDB {
class DynamicLibrary;
}

class QuvSplashScreenManager : public quv::Referenced
{
public:
    // No window, splash, thread, image or library; one empty line.
    QuvSplashScreenManager();

    // Shows the image over the whole window (at once when the window exists);
    // a name ending in ".dll" or ".so" (any case) goes to loadSplashPlugin.
    // False, with "** ERROR: Failed to load splash screen image: '<name>'",
    // when it cannot be read.
    bool showImage(const std::string& file);
    // Loads the library from the plug-in folders and installs the splash its
    // "CreateQuvaneSplash" makes; false (logged) when the library, the export
    // or the object is missing, or when setSplash refuses.
    bool loadSplashPlugin(const std::string& library);

    // The parts of those that read files. They touch no manager, so they may
    // run while script threads do; the others are main-thread work.
    // Whether the name ends in ".dll" or ".so" (any case).
    static bool namesPlugin(const std::string& file);
    // The image of the file; null, after the error line of showImage, when
    // it cannot be read.
    static osg::ref_ptr<osg::Image> readImage(const std::string& file);
    // The library from the plug-in folders; null (logged) when it is missing.
    static osg::ref_ptr<osgDB::DynamicLibrary> loadLibrary(const std::string& library);
    // showImage with the image read; false for null.
    bool showImage(osg::Image* image);
    // loadSplashPlugin with the library loaded; false for null.
    bool installSplashPlugin(const std::string& name, osgDB::DynamicLibrary* library);
    // Ends the current splash, drops the image and installs the object,
    // starting it when the window exists; false (the object released) when it
    // is not a QuvSplash.
    bool setSplash(quv::Referenced* splash);
    // Keeps the viewer; draws the image when one is set, else starts the
    // installed splash object (the default splash when none was given).
    void attachWindow(QuvViewer* viewer);

    // Replaces the last line.
    void setStatus(const std::string& text);
    // Replaces the last line, then opens an empty one after it.
    void pushStatus(const std::string& text);
    // With more than one line: drops the last and sets the text as the new last; else nothing.
    void popStatus(const std::string& text);
    // Opens one level of a status block; the first level shows the lines up
    // to the last one, which shows the text.
    void beginStatusBlock(const std::string& text);
    // Closes one level; closing the last sets the text as the last line.
    void endStatusBlock(const std::string& text);

    // The installed splash object; null when none.
    QuvSplash* splash() const { return _splash.get(); }
    // The current lines, first line first.
    const std::vector<std::string>& lines() const { return _lines; }
    // Whether a splash thread runs.
    bool isRunning() const { return _thread.joinable(); }
    // Whether an image is set.
    bool hasImage() const { return _image.valid(); }

protected:
    // Ends the splash and drops the image.
    ~QuvSplashScreenManager() override;

private:
    void tellSplash();
    void startSplash();
    void endSplash();
    void dropImage() { _image = nullptr; }
    void makeImageDrawable();
    void drawImage();

    osg::ref_ptr<QuvViewer> _viewer;
    // Declared before the splash: a plug-in's object is destroyed while its library is loaded.
    osg::ref_ptr<osgDB::DynamicLibrary> _library;
    osg::ref_ptr<QuvSplash> _splash;
    std::thread _thread;
    // Written with __atomic_store_n and read by splashes with __atomic_load_n.
    int _running = 0;
    osg::ref_ptr<osg::Geometry> _image;
    std::vector<std::string> _lines{std::string()};
    std::vector<std::string> _blockLines;
    int _nesting = 0;
};

// Empties the status line of the engine's splash screen, when one is shown.
void clearSplashStatus();
