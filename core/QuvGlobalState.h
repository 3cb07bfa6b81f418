#pragma once
// QuvGlobalState: engine-wide values that many subsystems read without going
// through the facade: resource capture, the rotated-display flag, the
// reference screen, the graphics state and its shader composer, the global
// overlay group, the cluster handler, the option store, the text encoding and
// the DPI scaler.
//
// Written on the main thread during start-up and Init, read from any thread
// afterwards. Only the captured-name set is locked: the loader's worker thread
// captures resources too.

#include "core/QuvDpiScaler.h"
#include "core/QuvOptions.h"
#include "effects/core/ShaderComposer.h"
#include "events/QuvClusterHandler.h"

#include <osg/Group>
#include <osg/State>
#include <osg/ref_ptr>

#include <mutex>
#include <set>
#include <string>

class QuvGlobalState
{
public:
    // The single record, made on first use and destroyed at exit.
    static QuvGlobalState& get();

    // Records a file name while capture is on; nothing while it is off.
    void addCapturedResource(const std::string& fileName);
    // Records a plug-in library's file (the path the library search finds, else
    // the name) while capture is on; no search while it is off.
    void addCapturedLibrary(const std::string& libraryName);
    // A copy of the captured names.
    std::set<std::string> getCapturedNames() const;
    // Forgets the captured names.
    void clearCapturedNames();

    // Creates the shader composer over the graphics state, installs it and
    // switches the state's shader composition on; nothing without a graphics
    // state or when the composer exists. Main thread.
    void initShaderComposer();

    // The installed cluster handler, or null.
    QuvClusterHandler* getClusterHandler() const { return clusterHandler.get(); }
    // Hands a transform change to the installed cluster handler, if any;
    // whether the change is to be applied here too (always without a
    // handler, else while applyLocally is set).
    bool forwardToCluster(const QuvClusterTransformRecord& record);

    bool captureOn = false;
    bool rotatedDisplay = false;
    bool applyLocally = true;
    int referenceScreenWidth = 1280;
    int referenceScreenHeight = 1024;
    osg::ref_ptr<osg::State> graphicsState;
    osg::ref_ptr<osg::Group> overlayGroup;
    osg::ref_ptr<quvfx::ShaderComposer> shaderComposer;
    osg::ref_ptr<QuvClusterHandler> clusterHandler;
    osg::ref_ptr<QuvOptions> options;
    bool bidirectionalText = false;
    int textEncoding = 2; // 1 ASCII, 2 UTF-8
    QuvDpiScaler dpi; // read on first use

private:
    QuvGlobalState() = default;
    ~QuvGlobalState();

    std::set<std::string> _capturedNames;
    mutable std::mutex _captureLock;
};
