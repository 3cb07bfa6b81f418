#pragma once
// QuvBoxTransform: a layout box, mixed into transforms that place screen
// content. A box is anchored to fractions of the nearest enclosing box, offset
// by pixels, pivoted, scaled and optionally snapped to whole pixels, and is in
// turn the enclosing box of the boxes below it.
//
// Changes ripple downward: a box whose laid-out state changes calls setBoxRect,
// whose owner pushes the state to the boxes below (boxStateChanged); each of
// those lays itself out and passes the ripple on only when its own state
// changed. The owner decides what a new position or state means (the node
// transform moves itself and tells its observers).

#include <osg/NodeVisitor>

namespace osg {
class Node;
} // namespace osg

class QuvBoxTransform
{
public:
    // The laid-out state of a box.
    struct BoxState
    {
        bool pixelSnap = false; // positions and rectangles are whole pixels
        float scale = 1.0f;     // product of the resolutions of the enclosing boxes
        float x = 0.0f;         // box position in the parent's frame
        float y = 0.0f;
        float left = 0.0f;      // rectangle relative to (x, y)
        float bottom = 0.0f;
        float right = 1.0f;
        float top = 1.0f;

        // The rectangle (left, bottom, right, top), rounded half away from
        // zero when the state snaps to pixels.
        void getRect(float out[4]) const;
    };

    // Mode bits of setBoxTransform and getBoxTransform.
    static constexpr unsigned ENABLED = 1u;
    static constexpr unsigned FIXED_RECT = 2u;
    static constexpr unsigned ROOT_BOX = 4u;
    static constexpr unsigned PIXEL_SNAP = 8u;

    // Disabled, resolution 1, pivot (0.5, 0.5), anchor (0, 0, 1, 1), no offset.
    QuvBoxTransform() = default;
    // Copies every field, the resolution included.
    QuvBoxTransform(const QuvBoxTransform&) = default;
    QuvBoxTransform& operator=(const QuvBoxTransform&) = default;
    virtual ~QuvBoxTransform();

    // The enabled flag changed.
    virtual void dirtyBox();
    // The laid-out state changed.
    virtual void setBoxRect(const BoxState& state);
    // Place the owner at the computed position (x, y).
    virtual void setBoxPosition(const float xy[2]);
    // Scale or snap changed on a disabled box that follows the resolution.
    virtual void propagateResolution(const BoxState& state);

    // Sets the mode bits (ENABLED, FIXED_RECT, ROOT_BOX, PIXEL_SNAP); nothing
    // when all four equal the stored flags. Enabling or disabling tells
    // dirtyBox and lays out forced; other changes lay out when the state moves.
    void setBoxTransform(unsigned mode);
    // The mode bits.
    unsigned getBoxTransform() const;

    // Each setter stores the value and lays the box out again only when the
    // value differs (floats compared exactly; a NaN always differs).
    void setPixelSnap(bool snap);
    void setResolution(float resolution);
    void setBoxPivot(const float pivot[2]);
    void setBoxAnchor(const float anchor[4]);
    void setBoxOffset(const float offset[4]);
    // Stores the enclosing box's state and lays out when it differs.
    void setParentBoxState(const BoxState& state);
    // Stores whether a disabled box still takes the enclosing scale and snap;
    // takes effect at the next layout.
    void setFollowResolution(bool follow) { _followResolution = follow; }

    // True when the box lays itself out (mode bit ENABLED).
    bool getBoxEnabled() const { return _enabled; }
    bool getPixelSnap() const { return _pixelSnap; }
    float getResolution() const { return _resolution; }
    bool getFollowResolution() const { return _followResolution; }
    // The pivot (x, y).
    const float* getBoxPivot() const { return _pivot; }
    // The anchor (left, bottom, right, top).
    const float* getBoxAnchor() const { return _anchor; }
    // The offset (left, bottom, right, top).
    const float* getBoxOffset() const { return _offset; }
    // The current laid-out state.
    const BoxState& getBoxState() const { return _state; }
    // The enclosing box's state as last received.
    const BoxState& getParentBoxState() const { return _parentState; }
    // True when the box is enabled and lays itself out against an enclosing box.
    bool followsParentBox() const { return _enabled && !_rootBox; }

    // Computes the state; unless forced, stops when nothing changed.
    void layout(bool force);

    // The nearest enabled box state (or camera viewport) above the node, found
    // from its parents; false when there is none (the state then holds snap
    // off, scale 1 and zeros).
    static bool getParentBoxState(osg::Node* node, BoxState& state);
    // Hands the node's own state when it is an enabled box, else the nearest
    // one above it, to the boxes below the node.
    static void pushBoxStateDown(osg::Node* node);
    // Hands the state to the boxes in the node's subgraph (the node itself
    // excluded), not descending below enabled boxes.
    static void boxStateChanged(osg::Node* node, const BoxState& state);

protected:
    bool _rootBox = false;
    bool _fixedRect = false;
    bool _enabled = false;
    bool _pixelSnap = false;
    bool _followResolution = false;
    float _resolution = 1.0f;
    float _pivot[2] = {0.5f, 0.5f};
    float _anchor[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float _offset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    BoxState _state;
    BoxState _parentState;

private:
    // The new state when the box is enabled.
    BoxState enabledState();
    // Snap and scale from the box's own settings and the enclosing state.
    void combineWithParent(BoxState& state) const;
};

// Rounds both values half away from zero when the flag is set.
void snapToPixels(const bool* snap, float xy[2]);
// The pivot for an osgText alignment code (0 to 14); (0, 0) for any other.
void alignmentToAnchor(float out[2], unsigned alignment);
