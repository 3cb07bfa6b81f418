#pragma once
// QuvWindowPickSurface: a window's pick surface over one of its layers: the
// scene's world, the window's overlay, or the scene's screen layer. Display
// positions (fractions of the native window, y up) become lines through the
// eye that sees them; eye -1 decides the eye from the display position at
// the first question. A surface keeps its window and root referenced.

#include "render/QuvPickSurface.h"
#include "render/QuvWindow.h"

#include <osg/Group>
#include <osg/ref_ptr>

class QuvWindowPickSurface : public QuvPickSurface
{
public:
    // eye 1 left, 2 right, -1 from the first display position asked, other
    // values the main camera; screenLayer when the root is the scene's
    // screen camera.
    QuvWindowPickSurface(QuvWindow* window, osg::Group* root, int eye, bool screenLayer);

    // The window.
    quv::Object* getOwner() const override;
    osg::Group* getRoot() const override { return _root.get(); }
    // The eye camera's world matrix (main: with the window's view offset).
    osg::Matrixd& getMatrix(osg::Matrixd& out) const override;
    // Through the eye's view and projection into the world; for a camera
    // root (overlay, screen layer) through its projection into its own
    // frame, stretched in depth over the root's bounds.
    void getPickSegment(float x, float y, osg::Vec3d& start, osg::Vec3d& end) const override;
    // The position on the viewport as fractions for the world; HUD units for
    // a camera root (reference-screen pixels on the screen layer, overlay
    // pixels on the overlay), back through the rotated display's quarter turn.
    void getSurfacePosition(float x, float y, float& u, float& v) const override;

    // The eye, once decided.
    int getEye() const { return _eye; }
    bool isScreenLayer() const { return _screenLayer; }

protected:
    ~QuvWindowPickSurface() override = default;

private:
    // Decides eye -1 from the display position.
    void resolveEye(float x, float y) const;

    mutable int _eye;
    bool _screenLayer;
    osg::ref_ptr<osg::Group> _root;
    osg::ref_ptr<QuvWindow> _window;
};
