#pragma once
// quv::GrabFrame: copies the frame drawn so far into a 2D texture whenever it
// is applied, i.e. when the state of a drawable below the node that carries
// it is applied. A texture on those drawables thus shows what was drawn
// before them in the same frame. Attribute type 1000 (the engine's own).

#include <osg/StateAttribute>
#include <osg/Texture2D>
#include <osg/ref_ptr>

namespace quv {

class GrabFrame : public osg::StateAttribute
{
public:
    // The attribute type of every grab attribute.
    static constexpr int TYPE = 1000;

    // A grab attribute copying into the texture; null copies nothing.
    explicit GrabFrame(osg::Texture2D* texture = nullptr);
    // Shares the texture.
    GrabFrame(const GrabFrame& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // A grab attribute without texture.
    META_StateAttribute(quv, GrabFrame, static_cast<osg::StateAttribute::Type>(TYPE))

    // 0 for the same object; then by run-time type, then by texture address
    // (two attributes holding one texture compare equal).
    int compare(const osg::StateAttribute& other) const override;

    // Copies the current viewport of the frame into the texture.
    void apply(osg::State& state) const override;

    osg::ref_ptr<osg::Texture2D> texture;

protected:
    ~GrabFrame() override = default;
};

} // namespace quv
