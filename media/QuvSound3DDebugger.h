#pragma once
// QuvSound3DDebugger: the debug overlay of the 3D sound host, a marker at each
// sound placed in the last frame. Its camera (absolute, no clearing, drawn
// after the scene, identity view and projection) joins the engine's global
// overlay group while the debugger lives.

#include "core/Referenced.h"
#include "media/ScreenQuadDrawable.h"

#include <osg/Camera>
#include <osg/ref_ptr>

class QuvSound3DDebugger : public quv::Referenced
{
public:
    // Logs "** DEBUG: Creating QuvSound3DDebugger"; the camera joins the overlay group.
    QuvSound3DDebugger();
    // Logs "** DEBUG: Deleting QuvSound3DDebugger"; the camera leaves its parents.
    ~QuvSound3DDebugger() override;

    void clearPoints() { _drawable->clearPoints(); }
    void addPoint(const osg::Vec3& point) { _drawable->addPoint(point); }
    ScreenQuadDrawable* drawable() const { return _drawable.get(); }
    osg::Camera* camera() const { return _camera.get(); }

private:
    osg::ref_ptr<ScreenQuadDrawable> _drawable;
    osg::ref_ptr<osg::Camera> _camera;
};
