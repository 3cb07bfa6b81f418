#pragma once
// Window linkables: link sources that follow a window. Position linkables
// (kinds 9-17) report one anchor of the eye viewport in pixels, the size
// linkable (18) its size, the view linkable (21) the window's camera. None is
// a link destination: their setters do nothing.
//
// The window keeps them and clears their window pointer when it goes; a view
// linkable then answers false, the others keep their last values.

#include "core/Linkable.h"

class QuvWindow;

class QuvWindowLinkable : public quv::Linkable
{
public:
    QuvWindowLinkable() = default;

    // 18.
    int GetObjectType() const override { return 18; }
    // Nothing is driven into a window.
    int getDestType() const override { return 0; }
    // Called with the window's (left) eye viewport size in pixels.
    virtual void setWindowSize(float width, float height) = 0;

    // The window; null once it is gone.
    QuvWindow* getWindow() const { return _window; }
    void setWindow(QuvWindow* window) { _window = window; }

protected:
    ~QuvWindowLinkable() override = default;

private:
    QuvWindow* _window = nullptr; // not owned: the window owns its linkables
};

class QuvWindowPosLinkable : public QuvWindowLinkable
{
public:
    // Kind 9-17 anchored at the fractions of the viewport.
    QuvWindowPosLinkable(int kind, float fractionX, float fractionY);

    // The kind (9-17).
    int getLinkableType() const override { return _kind; }
    // Position (1).
    int getSourceType() const override { return 1; }
    // (pixelX, pixelY, 0); true.
    bool getPosition(float* out, int mode) override;
    // The anchor rounded half away from zero.
    void setWindowSize(float width, float height) override;

private:
    int _kind;
    float _fractionX;
    float _fractionY;
    float _pixelX = 0.0f;
    float _pixelY = 0.0f;
};

class QuvWindowSizeLinkable : public QuvWindowLinkable
{
public:
    // 18.
    int getLinkableType() const override { return 18; }
    // Scale (4).
    int getSourceType() const override { return 4; }
    // (width, height, 1); true.
    bool getScale(float* out, int mode) override;
    void setWindowSize(float width, float height) override;

private:
    float _width = 0.0f;
    float _height = 0.0f;
};

class QuvWindowViewLinkable : public QuvWindowLinkable
{
public:
    // 21.
    int getLinkableType() const override { return 21; }
    // Position and orientation (3).
    int getSourceType() const override { return 3; }
    // Translation of the window's camera matrix for the eye (mode); false once the window is gone.
    bool getPosition(float* out, int mode) override;
    // Its rotation (x, y, z, w); false once the window is gone.
    bool getOrientation(float* out, int mode) override;
    void setWindowSize(float, float) override {}
};
