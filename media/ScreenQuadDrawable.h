#pragma once
// ScreenQuadDrawable: draws a marker (the core library's image 119) at each of
// its points, 24 pixels wide whatever the distance: as point sprites where the
// GL has them, else as textured quads placed in window coordinates. Lighting
// and depth test are off, so the markers stay on top; they draw in the last
// bin. Points are changed in the update and read in the draw of the same
// frame (main thread).

#include <osg/Drawable>

#include <vector>

class ScreenQuadDrawable : public osg::Drawable
{
public:
    ScreenQuadDrawable();
    ScreenQuadDrawable(const ScreenQuadDrawable& other, const osg::CopyOp& copyOp = osg::CopyOp::SHALLOW_COPY);
    META_Object(quv, ScreenQuadDrawable)

    void clearPoints();
    void addPoint(const osg::Vec3& point);
    const std::vector<osg::Vec3>& points() const { return _points; }
    // Draws quads even where point sprites exist (for tests of that path).
    void setUseQuads(bool useQuads) { _useQuads = useQuads; }

    // The box of the points.
    osg::BoundingBox computeBoundingBox() const override;
    void drawImplementation(osg::RenderInfo& renderInfo) const override;

private:
    void drawSprites(osg::State& state) const;
    void drawQuads(osg::State& state) const;

    std::vector<osg::Vec3> _points;
    bool _useQuads = false;
};
