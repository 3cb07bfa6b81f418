#include "scene/QuvBoxTransform.h"
#include "scene/QuvTransform.h"

#include "render/quvosg/MonoView.h"

#include <osg/Camera>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using BoxState = QuvBoxTransform::BoxState;

// Counts what a transform tells its observers and keeps the last state.
class CountingObserver : public QuvTransform::Observer
{
public:
    void boxDirty(QuvTransform*) override { ++dirty; }
    void boxRectChanged(QuvTransform*, const BoxState& state) override
    {
        ++rectChanged;
        last = state;
    }
    void boxResolutionChanged(QuvTransform*, const BoxState& state) override
    {
        ++resolutionChanged;
        last = state;
    }
    int dirty = 0, rectChanged = 0, resolutionChanged = 0;
    BoxState last;
};

// A transform with an observer that removes itself when the test ends.
struct ObservedBox
{
    ObservedBox() : transform(new QuvTransform) { transform->addObserver(&observer); }
    ~ObservedBox() { transform->removeObserver(&observer); }
    QuvTransform* operator->() const { return transform.get(); }
    osg::ref_ptr<QuvTransform> transform;
    CountingObserver observer;
};

// A camera with the 1280 by 1024 viewport at the origin.
osg::ref_ptr<osg::Camera> makeCamera()
{
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setViewport(0, 0, 1280, 1024);
    return camera;
}

// Takes the nearest box state above the transform, as a node does after it moved.
void attach(QuvTransform* transform)
{
    BoxState parent;
    if (QuvBoxTransform::getParentBoxState(transform, parent))
        transform->setParentBoxState(parent);
}

void setAnchor(QuvTransform* t, float l, float b, float r, float top)
{
    const float anchor[4] = {l, b, r, top};
    t->setBoxAnchor(anchor);
}

void setOffset(QuvTransform* t, float l, float b, float r, float top)
{
    const float offset[4] = {l, b, r, top};
    t->setBoxOffset(offset);
}

std::array<float, 4> rectOf(const BoxState& state)
{
    std::array<float, 4> rect;
    state.getRect(rect.data());
    return rect;
}

TEST(QuvBoxTransformTest, Defaults)
{
    osg::ref_ptr<QuvTransform> box = new QuvTransform;
    EXPECT_EQ(box->getBoxTransform(), 0u);
    EXPECT_EQ(box->getResolution(), 1.0f);
    EXPECT_EQ(box->getBoxPivot()[0], 0.5f);
    EXPECT_EQ(box->getBoxAnchor()[2], 1.0f);
    EXPECT_EQ(rectOf(box->getBoxState()), (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(box->getBoxState().scale, 1.0f);

    box->setBoxTransform(15);
    EXPECT_EQ(box->getBoxTransform(), 15u);
    box->setBoxTransform(2 | 8);
    EXPECT_EQ(box->getBoxTransform(), 10u);
}

TEST(QuvBoxTransformTest, AnchoredLayoutUnderViewport)
{
    struct Case
    {
        const char* what;
        unsigned mode;
        std::array<float, 4> anchor, offset;
        float x, y;
        std::array<float, 4> rect;
    };
    const Case cases[] = {
        {"whole viewport", 1, {0, 0, 1, 1}, {0, 0, 0, 0}, 640, 512, {-640, -512, 640, 512}},
        {"pixel offsets", 1, {0, 0, 0, 0}, {10, 10, 110, 60}, 60, 35, {-50, -25, 50, 25}},
        {"collapsed to left and bottom", 1, {0, 0, 0, 0}, {100, 40, -100, 20}, 100, 40, {0, 0, 0, 0}},
        // The rectangle, relative to the snapped position, is -0.5 or 0.5 and
        // rounds away from zero too.
        {"snap rounds up", 9, {0, 0, 0, 0}, {10.5f, 10.5f, 10.5f, 10.5f}, 11, 11, {-1, -1, -1, -1}},
        {"snap rounds down", 9, {0, 0, 0, 0}, {-10.5f, -10.5f, -10.5f, -10.5f}, -11, -11, {1, 1, 1, 1}},
        {"right half", 1, {0.5f, 0, 1, 1}, {0, 0, 0, 0}, 960, 512, {-320, -512, 320, 512}},
        {"root box keeps its offset", 13, {0.5f, 0.5f, 1, 1}, {-5, -6, 7, 8}, 0, 0, {-5, -6, 7, 8}},
        {"fixed rectangle keeps its offset", 3, {0.5f, 0.5f, 1, 1}, {-5, -6, 7, 8}, 0, 0, {-5, -6, 7, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<osg::Camera> camera = makeCamera();
        ObservedBox box;
        camera->addChild(box.transform);
        setAnchor(box.transform.get(), c.anchor[0], c.anchor[1], c.anchor[2], c.anchor[3]);
        setOffset(box.transform.get(), c.offset[0], c.offset[1], c.offset[2], c.offset[3]);
        box->setBoxTransform(c.mode);
        attach(box.transform.get());

        const BoxState& state = box->getBoxState();
        EXPECT_EQ(state.x, c.x);
        EXPECT_EQ(state.y, c.y);
        EXPECT_EQ(rectOf(state), c.rect);
        EXPECT_EQ(state.pixelSnap, (c.mode & 8) != 0);
        EXPECT_EQ(box.observer.last.x, c.x);
        if (!(c.mode & 6))
        {
            // Anchored boxes place their transform at the box position.
            EXPECT_EQ(box->getPosition(0).x(), c.x);
            EXPECT_EQ(box->getPosition(0).y(), c.y);
        }
    }
}

TEST(QuvBoxTransformTest, ViewportSizeFromMonoValues)
{
    osg::ref_ptr<osg::Camera> camera = makeCamera();
    camera->setViewport(10, 20, 1280, 1024);
    quvosg::setMonoViewportSize(camera.get(), 640, 480);
    osg::ref_ptr<QuvTransform> box = new QuvTransform;
    camera->addChild(box);
    BoxState parent;
    ASSERT_TRUE(QuvBoxTransform::getParentBoxState(box.get(), parent));
    EXPECT_EQ(rectOf(parent), (std::array<float, 4>{10, 20, 650, 500}));
    EXPECT_EQ(parent.scale, 1.0f);
    EXPECT_EQ(parent.x, 0.0f);

    osg::ref_ptr<QuvTransform> orphan = new QuvTransform;
    BoxState nothing;
    EXPECT_FALSE(QuvBoxTransform::getParentBoxState(orphan.get(), nothing));
    EXPECT_EQ(rectOf(nothing), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_EQ(nothing.scale, 1.0f);
}

TEST(QuvBoxTransformTest, SnappedRectangle)
{
    struct Case { float value, snapped; };
    const Case cases[] = {{10.5f, 11}, {-10.5f, -11}, {10.4f, 10}, {-10.4f, -10}, {0.0f, 0}, {-0.5f, -1}};
    for (const Case& c : cases)
    {
        BoxState state;
        state.pixelSnap = true;
        state.left = state.bottom = state.right = state.top = c.value;
        EXPECT_EQ(rectOf(state), (std::array<float, 4>{c.snapped, c.snapped, c.snapped, c.snapped})) << c.value;
        float xy[2] = {c.value, -c.value};
        bool snap = true;
        snapToPixels(&snap, xy);
        EXPECT_EQ(xy[0], c.snapped);
        EXPECT_EQ(xy[1], -c.snapped);
    }
    float xy[2] = {1.5f, 2.5f};
    bool off = false;
    snapToPixels(&off, xy);
    EXPECT_EQ(xy[0], 1.5f);
}

TEST(QuvBoxTransformTest, AlignmentToAnchor)
{
    const float expected[17][2] = {{0, 1}, {0, 0.5f}, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0.5f, 0},
                                   {1, 1}, {1, 0.5f}, {1, 0}, {0, 0},    {0.5f, 0},    {1, 0},
                                   {0, 0}, {0.5f, 0}, {1, 0}, {0, 0},    {0, 0}};
    for (unsigned alignment = 0; alignment < 17; ++alignment)
    {
        float pivot[2] = {-1, -1};
        alignmentToAnchor(pivot, alignment);
        EXPECT_EQ(pivot[0], expected[alignment][0]) << alignment;
        EXPECT_EQ(pivot[1], expected[alignment][1]) << alignment;
    }
}

TEST(QuvBoxTransformTest, LaysOutOnlyOnChange)
{
    osg::ref_ptr<osg::Camera> camera = makeCamera();
    ObservedBox box;
    camera->addChild(box.transform);
    box->setBoxTransform(1);
    attach(box.transform.get());
    EXPECT_EQ(box.observer.dirty, 1);
    const int afterAttach = box.observer.rectChanged;

    setAnchor(box.transform.get(), 0.25f, 0, 1, 1);
    EXPECT_EQ(box.observer.rectChanged, afterAttach + 1);
    setAnchor(box.transform.get(), 0.25f, 0, 1, 1);
    EXPECT_EQ(box.observer.rectChanged, afterAttach + 1);

    // Equal mode bits change nothing at all.
    box->setBoxTransform(1);
    EXPECT_EQ(box.observer.dirty, 1);

    // A NaN never equals the stored value, so it always lays out again.
    box->setResolution(NAN);
    const int afterNaN = box.observer.rectChanged;
    box->setResolution(NAN);
    EXPECT_EQ(box.observer.rectChanged, afterNaN + 1);
    box->setResolution(1.0f);

    // Disabling and enabling again: the forced layout notifies although the
    // laid-out state is the same.
    const BoxState before = box->getBoxState();
    const int rects = box.observer.rectChanged;
    box->setBoxTransform(0);
    EXPECT_EQ(box.observer.dirty, 2);
    EXPECT_EQ(box.observer.rectChanged, rects);
    box->setBoxTransform(1);
    EXPECT_EQ(box.observer.dirty, 3);
    EXPECT_EQ(box.observer.rectChanged, rects + 1);
    EXPECT_EQ(box->getBoxState().x, before.x);

    // Switching snap on while enabled lays out unforced: the snap flag of the
    // state changes, so the observers hear of it; the whole position stays.
    const int beforeSnap = box.observer.rectChanged;
    box->setBoxTransform(9);
    EXPECT_EQ(box.observer.dirty, 3);
    EXPECT_EQ(box.observer.rectChanged, beforeSnap + 1);
    EXPECT_TRUE(box->getBoxState().pixelSnap);
}

TEST(QuvBoxTransformTest, OuterChangeReachesInnerOnlyWhenItsStateChanges)
{
    osg::ref_ptr<osg::Camera> camera = makeCamera();
    ObservedBox outer, fixed, anchored, follower;
    camera->addChild(outer.transform);
    outer->addChild(fixed.transform);
    outer->addChild(anchored.transform);
    fixed->addChild(follower.transform);
    outer->setBoxTransform(1);
    fixed->setBoxTransform(1 | 2);
    anchored->setBoxTransform(1);
    follower->setFollowResolution(true);
    attach(outer.transform.get());
    const int fixedRects = fixed.observer.rectChanged;
    const int anchoredRects = anchored.observer.rectChanged;
    const int followerChanges = follower.observer.resolutionChanged;

    // A new outer rectangle moves the anchored box only.
    setAnchor(outer.transform.get(), 0, 0, 0.5f, 0.5f);
    EXPECT_EQ(fixed.observer.rectChanged, fixedRects);
    EXPECT_EQ(anchored.observer.rectChanged, anchoredRects + 1);
    EXPECT_EQ(follower.observer.resolutionChanged, followerChanges);
    EXPECT_EQ(rectOf(anchored->getBoxState()), (std::array<float, 4>{-320, -256, 320, 256}));

    // A new outer scale reaches both, and through the fixed box its follower.
    outer->setResolution(2.0f);
    EXPECT_EQ(fixed.observer.rectChanged, fixedRects + 1);
    EXPECT_EQ(fixed->getBoxState().scale, 2.0f);
    EXPECT_EQ(anchored.observer.rectChanged, anchoredRects + 2);
    EXPECT_EQ(follower.observer.resolutionChanged, followerChanges + 1);
    EXPECT_EQ(follower.observer.last.scale, 2.0f);
    EXPECT_EQ(follower.observer.rectChanged, 0);
}

TEST(QuvBoxTransformTest, FollowerReceivesProductOfResolutions)
{
    osg::ref_ptr<osg::Camera> camera = makeCamera();
    ObservedBox outer, inner, follower;
    camera->addChild(outer.transform);
    outer->addChild(inner.transform);
    inner->addChild(follower.transform);
    follower->setFollowResolution(true);
    outer->setResolution(1.5f);
    inner->setResolution(2.0f);
    outer->setBoxTransform(1);
    inner->setBoxTransform(1);
    QuvBoxTransform::pushBoxStateDown(camera.get());

    EXPECT_EQ(outer->getBoxState().scale, 1.5f);
    EXPECT_EQ(inner->getBoxState().scale, 3.0f);
    EXPECT_EQ(follower.observer.last.scale, 3.0f);
    EXPECT_EQ(follower->getBoxState().scale, 3.0f);
    EXPECT_GE(follower.observer.resolutionChanged, 1);
    EXPECT_EQ(follower.observer.rectChanged, 0);
    EXPECT_EQ(follower.observer.dirty, 0);

    // A root box ignores the enclosing scale.
    ObservedBox root;
    inner->addChild(root.transform);
    root->setResolution(5.0f);
    root->setBoxTransform(1 | 4);
    attach(root.transform.get());
    EXPECT_EQ(root->getBoxState().scale, 5.0f);
}

TEST(QuvBoxTransformTest, PushDownStartsAtAnEnabledBox)
{
    ObservedBox top, below;
    top->addChild(below.transform);
    top->setBoxTransform(1 | 4);
    setOffset(top.transform.get(), 0, 0, 200, 100);
    below->setBoxTransform(1);
    setOffset(below.transform.get(), 0, 0, 0, 0);
    QuvBoxTransform::pushBoxStateDown(top.transform.get());
    EXPECT_EQ(rectOf(below->getBoxState()), (std::array<float, 4>{-100, -50, 100, 50}));
    EXPECT_EQ(below->getBoxState().x, 100.0f);
}

TEST(QuvBoxTransformTest, CameraAttachedTransformDoesNotMove)
{
    osg::ref_ptr<osg::Camera> viewport = makeCamera();
    osg::ref_ptr<QuvTransform> box = new QuvTransform;
    viewport->addChild(box);
    box->setCamera(new osg::Camera);
    box->matrixChanged();
    box->setBoxTransform(1);
    attach(box.get());
    EXPECT_EQ(box->getBoxState().x, 640.0f);
    EXPECT_EQ(box->getPosition(0), osg::Vec3f());
}

TEST(QuvBoxTransformTest, CopyKeepsEveryField)
{
    osg::ref_ptr<QuvTransform> original = new QuvTransform;
    original->setResolution(3.0f);
    setAnchor(original.get(), 0.1f, 0.2f, 0.3f, 0.4f);
    original->setBoxTransform(9);
    original->setFollowResolution(true);
    osg::ref_ptr<QuvTransform> copy = static_cast<QuvTransform*>(original->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->getResolution(), 3.0f);
    EXPECT_EQ(copy->getBoxAnchor()[3], 0.4f);
    EXPECT_EQ(copy->getBoxTransform(), 9u);
    EXPECT_TRUE(copy->getFollowResolution());
}

} // namespace
